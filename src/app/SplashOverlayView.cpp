/*
 * Draws a dimmed layer with one card on it and keeps the glow behind the card's icon moving. The
 * constructor builds a GlowRow with the icon and the texts, passes it to a StageSurface and
 * prepares a looping animation that feeds GlowRow::setGlow. Showing the widget places the card and
 * starts the loop; a resize places the card again. The getters read the labels, the row and the
 * animation directly, so no second copy of their state has to be kept in step.
 */
#include "app/SplashOverlayView.h"

#include "app/AppIcon.h"
#include "ui/ProgressSpinner.h"
#include "ui/StageStyle.h"
#include "ui/StageSurface.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {

constexpr int cardCornerRadius = 18;
constexpr int cardPadding = 16;
constexpr int iconSide = 56;
constexpr qreal iconCornerRadius = 14;
constexpr int pulseMs = 1200;

// The glow's two ends: opacity and blur radius.
constexpr qreal dimOpacity = 0.25, brightOpacity = 0.55;
constexpr qreal dimBlur = 8, brightBlur = 14;

// The running application's icon, rounded.
QPixmap roundedIcon(qreal devicePixelRatio) {
    // Works in device pixels so that the icon stays sharp on scaled screens: at a ratio of 1.25
    // the side is 56 × 1.25 = 70, at 1.1 it is 61.6, rounded up to 62.
    const int side = int(std::ceil(iconSide * devicePixelRatio));
    QImage source = QApplication::windowIcon().isNull()
                        ? AppIcon::image(side)
                        : QApplication::windowIcon().pixmap(side, side).toImage();
    // Keeping the aspect ratio can leave one side shorter than the square, so the image is drawn
    // at half the difference: a 70 × 50 result starts 10 pixels down.
    source = source.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage rounded(side, side, QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    const qreal radius = iconCornerRadius * devicePixelRatio;
    clip.addRoundedRect(QRectF(0, 0, side, side), radius, radius);
    painter.setClipPath(clip);
    painter.drawImage(QPointF((side - source.width()) / 2.0, (side - source.height()) / 2.0),
                      source);
    // The painter has to let go of the image before the image is converted.
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(rounded);
    // Marks the pixels as already scaled: at a ratio of 1.25, 70 of them fill the label's 56
    // units.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

// The card's row; it paints the icon's glow behind the icon, into the card's padding.
class GlowRow : public QWidget {
public:
    explicit GlowRow(QWidget* parent = nullptr) : QWidget(parent) {
        icon = new QLabel(this);
        icon->setFixedSize(iconSide, iconSide);
        icon->setPixmap(roundedIcon(devicePixelRatioF()));
    }

    // Each animation step lands here; update() only schedules the repaint, which then reads the
    // stored value.
    void setGlow(qreal value) {
        glow = value;
        update();
    }

    QLabel* icon;
    qreal glow = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Between the two ends, the two blurred masks are blended at the pulse's opacity.
        const qreal opacity = dimOpacity + (brightOpacity - dimOpacity) * glow;
        // The two shares add up to 1. At a glow of 0.25 the opacity is 0.25 + 0.30 × 0.25 = 0.325,
        // split into 0.24375 for the small blur and 0.08125 for the large one.
        auto layer = [&](qreal blur, qreal share) {
            QColor color = StageStyle::accent;
            color.setAlphaF(float(opacity * share));
            StageStyle::paintBlurredRoundedRect(painter, icon->geometry(), iconCornerRadius, blur,
                                                color);
        };
        layer(dimBlur, 1 - glow);
        layer(brightBlur, glow);
    }
};

} // namespace

SplashOverlayView::SplashOverlayView(const QString& title, const QString& version,
                                     const QString& message, QWidget* parent)
    : QWidget(parent) {
    auto* row = new GlowRow;
    glowRow_ = row;
    title_ = StageStyle::label(title, StageStyle::systemFont(18, QFont::Bold),
                               StageStyle::primaryText, row);
    version_ =
        StageStyle::label(version, StageStyle::calloutFont(), StageStyle::secondaryText, row);
    message_ =
        StageStyle::label(message, StageStyle::captionFont(), StageStyle::secondaryText, row);
    // Both texts on one baseline: lift the smaller one by the difference of the descents.
    version_->setContentsMargins(
        0, 0, 0, title_->fontMetrics().descent() - version_->fontMetrics().descent());

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(title_, 0, Qt::AlignBottom);
    titleRow->addWidget(version_, 0, Qt::AlignBottom);
    titleRow->addStretch();

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addLayout(titleRow);
    texts->addWidget(message_);
    texts->addSpacing(6);
    // The platform's regular spinner (32 pixels) at 90 %.
    texts->addWidget(new ProgressSpinner(29, row), 0, Qt::AlignLeft);

    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    layout->setSpacing(16);
    layout->addWidget(row->icon, 0, Qt::AlignVCenter);
    layout->addLayout(texts);
    layout->addStretch();

    // The padding belongs to the row, so that the glow can reach into it.
    card_ = new StageSurface(cardCornerRadius, 0, row, this);
    card_->setFixedWidth(StageSurface::widthForSurfaceWidth(cardWidth));

    const auto ease = StageStyle::easeInOut(pulseMs);
    // The halves run one after the other, 0 to 1 and then 1 to 0, so a new loop starts where the
    // last one ended and the glow does not jump. A full pulse takes twice the duration of one
    // half.
    for (auto [from, to] : {std::pair{0.0, 1.0}, std::pair{1.0, 0.0}}) {
        // The halves belong to the member pulse_ and so are gone before QWidget's destructor
        // deletes the row their handler writes to.
        auto* half = new QVariantAnimation(&pulse_);
        half->setStartValue(from);
        half->setEndValue(to);
        half->setDuration(ease.durationMs);
        half->setEasingCurve(ease.curve);
        connect(half, &QVariantAnimation::valueChanged, this,
                [row](const QVariant& value) { row->setGlow(value.toReal()); });
        pulse_.addAnimation(half);
    }
    pulse_.setLoopCount(-1);
}

void SplashOverlayView::setMessage(const QString& message) {
    message_->setText(message);
}

QString SplashOverlayView::message() const {
    return message_->text();
}

QString SplashOverlayView::title() const {
    return title_->text();
}

QString SplashOverlayView::version() const {
    return version_->text();
}

QRect SplashOverlayView::cardRect() const {
    return card_->surfaceRect().translated(card_->pos());
}

// The header knows the row only as a QWidget, because GlowRow is local to this file; the cast
// holds as long as the constructor stores nothing but a GlowRow in glowRow_.
qreal SplashOverlayView::glow() const {
    return static_cast<GlowRow*>(glowRow_)->glow;
}

bool SplashOverlayView::isGlowPulsing() const {
    return pulse_.state() == QAbstractAnimation::Running;
}

void SplashOverlayView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.35f));
}

void SplashOverlayView::resizeEvent(QResizeEvent*) {
    placeCard();
}

void SplashOverlayView::showEvent(QShowEvent*) {
    placeCard();
    if (pulse_.state() != QAbstractAnimation::Running)
        pulse_.start();
}

// Centres the visible surface, not the widget, whose height includes the shadow. For example, with
// a window 720 high, a size hint of 160 and shadow margins of 20 above and 40 below, the surface
// is 100 high, its top is (720 - 100) / 2 - 40 = 270, and the widget starts at 250.
void SplashOverlayView::placeCard() {
    const auto shadow = StageStyle::surfaceShadowMargins();
    const QSize size(card_->width(), card_->sizeHint().height());
    const int surfaceHeight = size.height() - shadow.top - shadow.bottom;
    const int surfaceTop = (height() - surfaceHeight) / 2 - cardLift;
    card_->setGeometry((width() - size.width()) / 2, surfaceTop - shadow.top, size.width(),
                       size.height());
}
