#pragma once

#include <QColor>

class QPainter;
class QRectF;

// The fill and outline of the small cards of the rack and the MIDI effect manager (effect rows,
// mapping rows and preset chips), by their state, and the colour of a card's title where the
// state changes it too.
struct CardLook {
    QColor fill;
    QColor stroke;
    QColor title = {}; // none: the card leaves its title as it is

    // An effect row: tinted with the accent while its effect is on; off, brighter under the
    // pointer and titled in the secondary colour.
    static CardLook effectRow(bool isOn, bool isHovered);

    // A mapping row: tinted while its preset plays, brighter under the pointer.
    static CardLook mappingRow(bool isActive, bool isHovered, const QColor& tint);
    // A preset chip: tinted while a note is mapped to it or it plays, brighter under the pointer.
    static CardLook presetChip(bool isMapped, bool isActive, bool isHovered, const QColor& tint);

    // The look a fraction of the way from one look to another (0 = from, 1 = to).
    static CardLook blend(const CardLook& from, const CardLook& to, double fraction);

    // The rounded rectangle of corner radius 6 with a 1 pt outline.
    void paint(QPainter& painter, const QRectF& rect) const;
};
