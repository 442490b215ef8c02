#pragma once

#include "settings-ui/PickerItems.h"

#include <QList>
#include <QString>

class QBoxLayout;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The building blocks the settings tabs share: the scrolling column of cards, a card's column,
// rows, the secondary labels in front of controls, the faint dividers and the pickers.
namespace SettingsLayout {

// A vertical scroll area over a column (16 pixels of padding, `spacing` between cards); the cards
// go into the returned layout.
QVBoxLayout* scrollingColumn(QScrollArea* area, int spacing);
// The column of a card's content, with `spacing` between items.
QVBoxLayout* cardContent(QGroupBox* card, int spacing = 10);
// A new card titled `title` (no title: none) added to the column; its content column.
QVBoxLayout* card(QVBoxLayout* column, const QString& title, int spacing = 10);
// The column of a part of a card that shows only while its switch is on, indented by `indent`.
QVBoxLayout* detailsColumn(QWidget* details, int indent = 0);
// A row of `spacing` pixels between items, added to the column.
QHBoxLayout* row(QBoxLayout* column, int spacing);
// A label in the secondary text colour, as in front of a control.
QLabel* secondaryLabel(const QString& text);
// A hairline at 40 % opacity.
QWidget* divider();
// A picker filled with the items (dividers as separators), each valued by its item's value.
QComboBox* picker(const QList<PickerItems::Item>& items);
// A row with a title in front of a picker, added to the column.
void titledRow(QBoxLayout* column, const QString& title, QWidget* control);

} // namespace SettingsLayout
