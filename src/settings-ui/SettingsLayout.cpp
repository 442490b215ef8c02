/*
 * Creates the widgets and layouts the settings cards are made of, with common spacing and colours.
 * Each helper that takes a column adds its result there before returning, so widgets put in later
 * find their parent through that column. Callers fill the returned layouts from top to bottom.
 */
#include "settings-ui/SettingsLayout.h"

#include "ui/StageStyle.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int tabPadding = 16;

} // namespace

namespace SettingsLayout {

QVBoxLayout* scrollingColumn(QScrollArea* area, int spacing) {
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // A scroll bar that is always there keeps the column's width constant when a card unfolds and
    // the content outgrows the area.
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(tabPadding, tabPadding, tabPadding, tabPadding);
    column->setSpacing(spacing);
    column->setAlignment(Qt::AlignTop);
    // The layout has to be in place before setWidget(); Qt does not show a widget whose layout
    // arrives afterwards.
    area->setWidget(content);
    area->viewport()->setAutoFillBackground(false);
    return column;
}

QVBoxLayout* cardContent(QGroupBox* card, int spacing) {
    // Cards keep their own height; what the tab has to spare stays below the last one.
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* content = new QVBoxLayout(card);
    content->setSpacing(spacing);
    content->setAlignment(Qt::AlignTop);
    return content;
}

QVBoxLayout* card(QVBoxLayout* column, const QString& title, int spacing) {
    auto* group = new QGroupBox(title);
    column->addWidget(group);
    return cardContent(group, spacing);
}

QVBoxLayout* detailsColumn(QWidget* details, int indent) {
    auto* column = new QVBoxLayout(details);
    // Apart from the indent there are no margins, so the part lines up with the rest of the card.
    column->setContentsMargins(indent, 0, 0, 0);
    column->setSpacing(10);
    return column;
}

QHBoxLayout* row(QBoxLayout* column, int spacing) {
    auto* line = new QHBoxLayout;
    line->setSpacing(spacing);
    column->addLayout(line);
    return line;
}

QLabel* secondaryLabel(const QString& text) {
    return StageStyle::label(text, QFont(), StageStyle::secondaryText);
}

// The desktop's hairline is white at a quarter; the settings draw it at 40 % of that.
QWidget* divider() {
    auto* line = new QFrame;
    line->setFixedHeight(1);
    // A quarter at 40 % is 0.25 * 0.4 = 0.1, hence the 10 %.
    line->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 10%);"));
    return line;
}

QComboBox* picker(const QList<PickerItems::Item>& items) {
    auto* box = new QComboBox;
    for (const PickerItems::Item& item : items) {
        // A separator takes up a position as an item does, so positions in the box match those in
        // the list. It carries no value.
        if (item.isDivider())
            box->insertSeparator(box->count());
        else
            box->addItem(item.label, item.value);
    }
    return box;
}

void titledRow(QBoxLayout* column, const QString& title, QWidget* control) {
    QHBoxLayout* line = row(column, 8);
    line->addWidget(secondaryLabel(title));
    line->addWidget(control);
    // The stretch keeps the control next to its title instead of letting the row spread out.
    line->addStretch();
}

} // namespace SettingsLayout
