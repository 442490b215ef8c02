#pragma once

#include <QHash>
#include <QRectF>
#include <QStaticText>
#include <QString>

#include <utility>

class QPainter;
struct ChoreographyEvent;

// Draws event blocks: a rounded rectangle in the event's category colour (stronger and outlined
// in the accent colour while selected), its title, and a small line through the keyframes of
// its first curve when that curve has at least two. Titles are laid out once for each text and
// width and kept from paint to paint: most frames lay out none.
class EventBlockPainter {
public:
    static constexpr double cornerRadius = 5;

    // The effect's display name, then ": " and the event's label when it has one.
    static QString title(const ChoreographyEvent& event);
    void paint(QPainter& painter, const ChoreographyEvent& event, const QRectF& rect,
               bool isSelected);

private:
    // The title cut to fit `width` points, laid out for the painter's font.
    const QStaticText& fittedTitle(QPainter& painter, const QString& title, int width);

    QHash<std::pair<QString, int>, QStaticText> titles_;
};
