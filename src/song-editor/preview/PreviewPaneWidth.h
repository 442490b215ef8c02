#pragma once

#include <algorithm>

// The width of the song editor's preview column: 280 points when the editor opens, changed by
// dragging the divider at its left edge within 200…600 (dragging left widens it), and framed to a
// 32-point strip while collapsed. The divider is 5 points wide beside an open column, 1 beside a
// collapsed one.
namespace PreviewPaneWidth {

inline constexpr double initial = 280;
inline constexpr double narrowest = 200;
inline constexpr double widest = 600;
inline constexpr double collapsed = 32;

// The width after the divider has been dragged `translation` points to the right of where the
// drag began with the column `widthAtDragStart` wide.
inline double dragged(double widthAtDragStart, double translation) {
    return std::min(std::max(widthAtDragStart - translation, narrowest), widest);
}

inline double framed(bool isOpen, double previewWidth) {
    return isOpen ? previewWidth : collapsed;
}

inline int dividerWidth(bool isOpen) {
    return isOpen ? 5 : 1;
}

} // namespace PreviewPaneWidth
