#pragma once

#include <QRectF>
#include <QString>

class QPainter;
struct ChoreographyEvent;

// Draws one event's block: a rounded rectangle in its category's colour (stronger and outlined
// in the accent colour while selected), its title, and a small line through the keyframes of
// its first curve when that curve has at least two.
class EventBlockPainter {
public:
    static constexpr double cornerRadius = 5;

    // The effect's display name, then ": " and the event's label when it has one.
    static QString title(const ChoreographyEvent& event);
    static void paint(QPainter& painter, const ChoreographyEvent& event, const QRectF& rect,
                      bool isSelected);
};
