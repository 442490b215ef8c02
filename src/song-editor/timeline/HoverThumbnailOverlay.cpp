/*
 * Shows an enlarged picture of the hovered time, driven by signals. A change of the hovered time
 * or of the picture leads to showWhileHovering, which decides visibility from both; a change of
 * the pointer's x leads to followPointer, which moves the widget. Both read the model afresh, as
 * does painting, so the widget keeps no copy of picture or time that could go stale.
 */
#include "song-editor/timeline/HoverThumbnailOverlay.h"

#include "song-editor/ColorOpacity.h"
#include "song-editor/model/EditorTime.h"
#include "song-editor/model/SongEditorViewModel.h"
#include "song-editor/model/ThumbnailStripProvider.h"
#include "song-editor/timeline/ThumbnailStripLayout.h"
#include "ui/StageStyle.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Also the distance from the widget's corner to the picture, so the moves, pictureGeometry and
// paintEvent must all use it.
constexpr int shadowRadius = 8;
constexpr int labelSpacing = 4;
constexpr int labelHeight = 18;
constexpr double pictureRadius = 6;

} // namespace

HoverThumbnailOverlay::HoverThumbnailOverlay(SongEditorViewModel& model, QWidget* parent)
    : QWidget(parent), model_(&model) {
    setObjectName(QStringLiteral("HoverThumbnailOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Room for the shadow around the picture and for the time label under it.
    resize(thumbWidth + 2 * shadowRadius, thumbHeight + labelSpacing + labelHeight + shadowRadius);
    glide_.setDuration(80);
    glide_.setEasingCurve(QEasingCurve::OutQuad);
    // Only x is animated; y stays as the last direct move left it.
    connect(&glide_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& x) { move(x.toInt(), y()); });
    const ThumbnailStripProvider* provider = &model.media().thumbnailProvider();
    connect(provider, &ThumbnailStripProvider::hoverThumbnailChanged, this,
            &HoverThumbnailOverlay::showWhileHovering);
    connect(&model.viewport(), &TimelineViewport::hoverTimeChanged, this,
            &HoverThumbnailOverlay::showWhileHovering);
    connect(&model.viewport(), &TimelineViewport::hoverMouseXChanged, this,
            &HoverThumbnailOverlay::followPointer);
    // Takes up a hover already under way. Otherwise it hides the widget explicitly, without which
    // a child would appear together with its parent.
    showWhileHovering();
}

QString HoverThumbnailOverlay::timeText() const {
    return formatEditorTime(model_->viewport().hoverTime().value_or(0));
}

// Follows the widget's present position, so during a glide it gives the place in between, not the
// target.
QRect HoverThumbnailOverlay::pictureGeometry() const {
    return QRect(x() + shadowRadius, y() + shadowRadius, thumbWidth, thumbHeight);
}

void HoverThumbnailOverlay::showWhileHovering() {
    const bool shows = model_->viewport().hoverTime().has_value() &&
                       !model_->media().thumbnailProvider().hoverThumbnail().isNull();
    // Only a hidden widget is placed directly. A visible one is left to followPointer, as a move
    // here would cut across its glide.
    if (shows && !isVisible()) {
        const QPointF corner =
            ThumbnailStripLayout::hoverTopLeft(model_->viewport().hoverMouseX(), thumbWidth);
        move(int(corner.x()) - shadowRadius, int(corner.y()) - shadowRadius);
    }
    setVisible(shows);
    if (shows) {
        raise();
        update();
    }
}

void HoverThumbnailOverlay::followPointer() {
    const QPointF corner =
        ThumbnailStripLayout::hoverTopLeft(model_->viewport().hoverMouseX(), thumbWidth);
    const int target = int(corner.x()) - shadowRadius;
    // While hidden there is no visible position to glide from.
    if (!isVisible()) {
        move(target, int(corner.y()) - shadowRadius);
        return;
    }
    // Each glide starts from where the widget is now, so a new target causes no jump: at 120 on
    // the way to 140, a target of 160 starts a fresh 80 ms glide from 120 to 160.
    glide_.stop();
    glide_.setStartValue(x());
    glide_.setEndValue(target);
    glide_.start();
    update();
}

void HoverThumbnailOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF picture(shadowRadius, shadowRadius, thumbWidth, thumbHeight);
    QPainterPath rounded;
    rounded.addRoundedRect(picture, pictureRadius, pictureRadius);
    // A soft dark shadow all round the picture.
    for (int ring = shadowRadius; ring > 0; --ring) {
        // The halos overlap, each at an opacity of 0.6 / 8 = 0.075. The rim lies under one of them
        // and the picture's edge under all eight, so the shadow deepens inwards to 1 - 0.925^8,
        // about 0.46.
        QPainterPath halo;
        halo.addRoundedRect(picture.adjusted(-ring, -ring, ring, ring), pictureRadius + ring,
                            pictureRadius + ring);
        painter.fillPath(halo, QColor::fromRgbF(0, 0, 0, float(0.6 / shadowRadius)));
    }
    const QImage& image = model_->media().thumbnailProvider().hoverThumbnail();
    // The rounded clip is for the image alone; were it still set, it would cut the outline in half
    // and hide the label below the picture.
    painter.save();
    painter.setClipPath(rounded);
    painter.drawImage(picture, image,
                      ThumbnailStripLayout::fillSource(image.size(), picture.size()));
    painter.restore();
    painter.setPen(QPen(StageStyle::white20, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(rounded);

    const QString text = timeText();
    const QFont font = StageStyle::monospacedFont(10, QFont::Medium);
    painter.setFont(font);
    // Leaves 6 points on each side of the centred text.
    const double textWidth = QFontMetricsF(font).horizontalAdvance(text) + 12;
    // The picture ends at 8 + 135 = 143, so the label runs from 147 to 165, exactly the height set
    // in the constructor. A taller label needs a taller widget.
    const QRectF label(picture.center().x() - textWidth / 2, picture.bottom() + labelSpacing,
                       textWidth, labelHeight);
    QPainterPath capsule;
    capsule.addRoundedRect(label, label.height() / 2, label.height() / 2);
    painter.fillPath(capsule, QColor::fromRgbF(0, 0, 0, 0.7f));
    painter.setPen(withOpacity(Qt::white, 0.8));
    painter.drawText(label, Qt::AlignCenter, text);
}
