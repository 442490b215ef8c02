/*
 * Draws a fixed-size tab button by hand from three flags: selected, dirty and hovering. The owner
 * sets the first two and the pointer events set the third; each change only asks for a repaint,
 * and paintEvent derives colours and positions from the flags at that time. Painting runs back to
 * front: background, icon, dot, then title.
 */
#include "song-editor/SidebarTabButton.h"

#include "song-editor/ColorOpacity.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double tabIconFrame = 24;
constexpr double tabIconSize = 16;
constexpr double tabDirtyDot = 6;
constexpr double tabCornerRadius = 6;
constexpr double tabStackSpacing = 3;

} // namespace

SidebarTabButton::SidebarTabButton(SongDetailTab tab, QWidget* parent)
    : QAbstractButton(parent), tab_(tab) {
    setObjectName(EnumRawValues<SongDetailTab>::table.rawValue(tab));
    setText(titleOf(tab));
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    setProperty(SymbolIcon::symbolNameProperty, symbolOf(tab));
}

QString SidebarTabButton::titleOf(SongDetailTab tab) {
    return EnumRawValues<SongDetailTab>::table.rawValue(tab);
}

// A tab other than midiPlayback gets the waveform symbol, so a new enum value would need its own
// case here to look different.
QString SidebarTabButton::symbolOf(SongDetailTab tab) {
    return tab == SongDetailTab::midiPlayback ? QStringLiteral("pianokeys")
                                              : QStringLiteral("waveform.path");
}

void SidebarTabButton::setSelected(bool isSelected) {
    isSelected_ = isSelected;
    update();
}

void SidebarTabButton::setDirty(bool isDirty) {
    isDirty_ = isDirty;
    update();
}

void SidebarTabButton::enterEvent(QEnterEvent* event) {
    isHovering_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SidebarTabButton::leaveEvent(QEvent* event) {
    isHovering_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SidebarTabButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), tabCornerRadius, tabCornerRadius);
    // Selection is tested first, so the current tab keeps its accent fill while the pointer is
    // over it.
    if (isSelected_)
        painter.fillPath(background, withOpacity(StageStyle::accent, 0.15));
    else if (isHovering_)
        painter.fillPath(background, StageStyle::white06c);

    const QColor ink = isSelected_ ? StageStyle::accent : StageStyle::secondaryText;
    const QFont titleFont = StageStyle::systemFont(9, QFont::Medium);
    const double titleHeight = QFontMetricsF(titleFont).height();
    // Centres the icon frame, the gap and the title as one block: for a title 11 high, 48 - 24 - 3
    // - 11 leaves 10, so the frame starts 5 from the top. The 16 wide icon is then centred within
    // the 24 wide frame.
    const double top = (side - tabIconFrame - tabStackSpacing - titleHeight) / 2;
    const QRectF iconFrame((side - tabIconFrame) / 2, top, tabIconFrame, tabIconFrame);
    const QRectF iconRect(iconFrame.center() - QPointF(tabIconSize, tabIconSize) / 2,
                          QSizeF(tabIconSize, tabIconSize));
    const QPixmap icon =
        SymbolIcon::icon(symbolOf(tab_)).pixmap(iconRect.size().toSize(), devicePixelRatioF());
    painter.drawPixmap(iconRect.topLeft(), SymbolIcon::tinted(icon, ink));
    if (isDirty_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(StageStyle::accent);
        // The dot's own top-right corner sits on the frame's, moved 2 right and 2 up.
        painter.drawEllipse(QRectF(iconFrame.right() - tabDirtyDot + 2, iconFrame.top() - 2,
                                   tabDirtyDot, tabDirtyDot));
    }
    // The font has to be set before the text is elided, since painter.fontMetrics measures with
    // the painter's current font.
    painter.setFont(titleFont);
    painter.setPen(ink);
    painter.drawText(QRectF(0, iconFrame.bottom() + tabStackSpacing, side, titleHeight),
                     Qt::AlignHCenter | Qt::AlignTop,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, side));
}
