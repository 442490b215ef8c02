#pragma once

#include <QByteArray>
#include <QPointF>

#include <optional>

// The four target corners of the output picture, as fractions of the output's width (x) and
// height (y), origin at the top left, y growing downwards. Values outside 0…1 are valid: a
// corner may be pulled beyond the edge of the output.
struct QuadCorners {
    QPointF tl{0, 0};
    QPointF tr{1, 0};
    QPointF bl{0, 1};
    QPointF br{1, 1};

    // The unit square: no correction.
    static QuadCorners identity() { return {}; }

    // Exact comparison of all eight coordinates.
    bool operator==(const QuadCorners& other) const;
    bool operator!=(const QuadCorners& other) const { return !(*this == other); }

    // The corners a fraction t of the way from `from` to `to`, each coordinate on its own (the
    // shape of a corner animation at t).
    static QuadCorners interpolated(const QuadCorners& from, const QuadCorners& to, double t);

    // The stored form: compact JSON {"tl":[x,y],"tr":[x,y],"bl":[x,y],"br":[x,y]}.
    QByteArray toJson() const;
    // None unless all four keys hold an array of exactly two numbers.
    static std::optional<QuadCorners> fromJson(const QByteArray& json);
};
