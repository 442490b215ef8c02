/*
 * Draws one level as a vertical bar with a label and a percentage below it. A new level enters
 * through setValue, which keeps the raw number, passes it to the bar and writes the text. The bar
 * limits its own copy and repaints later from that, so the bar and the text can differ for a level
 * above 1.
 */
#include "audio-reactive-ui/LevelMeter.h"

#include "audio-reactive-ui/AudioReactiveTexts.h"
#include "ui/StageStyle.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

// The track with the level's bar over it.
class LevelMeter::Bar : public QWidget {
public:
    Bar(const QColor& color, QWidget* parent) : QWidget(parent), color_(color) {}
    // The limit keeps the painted bar inside the track; update() only schedules the repaint, so
    // several levels set in a row may cost a single paint.
    void setFill(float fill) {
        fill_ = std::clamp(fill, 0.0f, 1.0f);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        constexpr qreal radius = 3;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.06f));
        painter.drawRoundedRect(rect(), radius, radius);
        const qreal height = qreal(rect().height()) * qreal(fill_);
        // At zero only the track painted above remains.
        if (height <= 0)
            return;
        // Widget y grows downward, so the bar starts at the unfilled height: 100 pixels high with
        // a fill of 0.25 gives a bar from y 75 to y 100.
        const QRectF level(0, rect().height() - height, rect().width(), height);
        // The gradient spans the filled part rather than the track, so the bar's top edge has the
        // full colour at whatever level.
        QLinearGradient gradient(level.bottomLeft(), level.topLeft());
        QColor faint = color_;
        faint.setAlphaF(0.4f);
        gradient.setColorAt(0, faint);
        gradient.setColorAt(1, color_);
        painter.setBrush(gradient);
        painter.drawRoundedRect(level, radius, radius);
    }

private:
    QColor color_;
    float fill_ = 0;
};

LevelMeter::LevelMeter(const QString& label, const QColor& color, QWidget* parent)
    : QWidget(parent), bar_(new Bar(color, this)), percent_(new QLabel(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The stretch of 1 gives the bar the spare height, since both labels are added with 0.
    column->addWidget(bar_, 1);
    column->addWidget(StageStyle::label(label, StageStyle::monospacedFont(8, QFont::Bold),
                                        StageStyle::secondaryText, this),
                      0, Qt::AlignHCenter);
    percent_->setFont(StageStyle::monospacedFont(8));
    percent_->setStyleSheet(
        QStringLiteral("color: %1;").arg(StageStyle::tertiaryText.name(QColor::HexArgb)));
    column->addWidget(percent_, 0, Qt::AlignHCenter);
    // Fills in "0%", as the label would otherwise stay blank until the first level arrives.
    setValue(0);
}

void LevelMeter::setValue(float value) {
    // Kept unlimited: after setValue(1.3) value() returns 1.3 and the text says "130%", while the
    // bar is just full.
    value_ = value;
    bar_->setFill(value);
    percent_->setText(AudioReactiveTexts::percent(value));
}

QString LevelMeter::percentText() const {
    return percent_->text();
}
