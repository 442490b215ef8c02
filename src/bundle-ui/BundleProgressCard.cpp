/*
 * Shows a running bundle operation and keeps the card in step with the manager. The constructor
 * lays out the widgets once and connects the manager's change signals to the inherited
 * scheduleRefresh. Each refresh takes a whole new BundleCardContent and writes it into the
 * widgets, so no signal needs handling of its own. Control flows back in one place, the cancel
 * button, which calls the manager directly.
 */
#include "bundle-ui/BundleProgressCard.h"

#include "bundle-ui/BundleCardContent.h"
#include "services/ProjectBundleManager.h"
#include "ui/ProgressSpinner.h"
#include "ui/StageStyle.h"
#include "ui/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

BundleProgressCard::BundleProgressCard(ProjectBundleManager& manager, QWidget* parent)
    : BottomProgressCard(parent), manager_(manager), spinner_(new ProgressSpinner(16, this)),
      title_(makeTitle()), filename_(StageStyle::label({}, StageStyle::monospacedFont(10),
                                                       StageStyle::secondaryText, this)),
      phase_(StageStyle::label({}, StageStyle::captionFont(), StageStyle::secondaryText, this)),
      percentage_(makePercentage()),
      warning_(new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 14, StageStyle::red,
                              this)),
      cancel_(makeCancelButton(tr("Cancel"))), bar_(makeBar()),
      error_(StageStyle::label({}, StageStyle::systemFont(10), StageStyle::red, this)) {
    error_->setWordWrap(true);
    // Room for two lines in the label's own font: a line spacing of 13 gives 26 pixels, and text
    // beyond that is cut off.
    error_->setMaximumHeight(error_->fontMetrics().lineSpacing() * 2);

    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(title_);
    names->addWidget(filename_);
    auto* row = new QHBoxLayout;
    row->addWidget(spinner_);
    row->addLayout(names);
    row->addStretch();
    row->addWidget(phase_);
    row->addWidget(percentage_);
    row->addWidget(warning_);
    row->addWidget(cancel_);
    layOut(row, {bar_, error_});

    connect(cancel_, &QToolButton::clicked, &manager_, &ProjectBundleManager::cancel);
    // The braced list compiles only while these signals share one signature; a signal with other
    // parameters needs its own connect.
    for (auto signal :
         {&ProjectBundleManager::isExportingChanged, &ProjectBundleManager::isImportingChanged,
          &ProjectBundleManager::progressChanged, &ProjectBundleManager::currentFilenameChanged,
          &ProjectBundleManager::phaseChanged, &ProjectBundleManager::errorMessageChanged})
        connect(&manager_, signal, this, &BundleProgressCard::scheduleRefresh);
    // Takes up the present state, since the manager may already be busy when the card is made. The
    // widgets that refresh writes must exist by now.
    refresh();
}

void BundleProgressCard::refresh() {
    const BundleCardContent content = BundleCardContent::of(manager_);
    setVisible(content.isShown);
    if (!content.isShown)
        return;
    title_->setText(content.title);
    filename_->setVisible(content.filename.has_value());
    // Elides the middle, so that the start of the name and its extension stay readable.
    filename_->setText(
        fontMetrics().elidedText(content.filename.value_or(QString()), Qt::ElideMiddle, 240));
    phase_->setText(content.phaseText);
    percentage_->setVisible(content.percentage.has_value());
    percentage_->setText(content.percentage.value_or(QString()));
    spinner_->setVisible(content.showsSpinner);
    warning_->setVisible(content.showsWarning);
    cancel_->setVisible(content.showsCancel);
    bar_->setVisible(content.bar != BundleCardContent::Bar::none);
    // A range of 0 to 0 is Qt's busy indicator; otherwise the bar counts in thousandths, so 0.25
    // becomes 250. The range goes first because setValue ignores a value outside it.
    if (content.bar == BundleCardContent::Bar::indeterminate)
        bar_->setRange(0, 0);
    else
        bar_->setRange(0, 1000);
    bar_->setValue(int(content.barValue * 1000));
    error_->setVisible(content.error.has_value());
    error_->setText(content.error.value_or(QString()));
    // Comes after the rows are shown or hidden, since they change the height the card needs.
    placeAtBottom();
    raise();
}
