/*
 * Sets up a header row over a list and ties both to one event log. The list takes its rows from
 * the model and leaves measuring and painting them to the row delegate, while the button calls the
 * log directly. The log's change signal comes back to set the button's enabled state.
 */
#include "detail-ui/EventLogView.h"

#include "detail-ui/EventLogModel.h"
#include "detail-ui/EventLogRowDelegate.h"
#include "playback/EventLog.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QToolButton>
#include <QVBoxLayout>

EventLogView::EventLogView(EventLog& log, QWidget* parent)
    : QWidget(parent), log_(log), model_(new EventLogModel(log, this)) {
    clearButton_ = new QToolButton(this);
    clearButton_->setText(tr("Clear"));
    clearButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SymbolIcon::apply(*clearButton_, QStringLiteral("trash"));
    connect(clearButton_, &QToolButton::clicked, &log_, &EventLog::clearLogHistory);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(
        StageStyle::label(tr("Logs"), StageStyle::captionFont(), StageStyle::secondaryText, this));
    header->addStretch();
    header->addWidget(clearButton_);

    list_ = new QListView(this);
    list_->setModel(model_);
    list_->setItemDelegate(new EventLogRowDelegate(list_));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    // Wrapped rows differ in height, and a long one can fill much of the list: scrolling by whole
    // items would jump over its text.
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows wrap to the list's width: their heights follow a resize.
    list_->setResizeMode(QListView::Adjust);
    list_->setUniformItemSizes(false);
    list_->viewport()->setAutoFillBackground(false);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addLayout(header);
    column->addWidget(list_, 1);

    const auto followLog = [this] { clearButton_->setEnabled(!log_.logHistory().isEmpty()); };
    connect(&log_, &EventLog::logHistoryChanged, this, followLog);
    // The signal reports later changes only, so one direct call sets the button for the log as it
    // stands now.
    followLog();
}
