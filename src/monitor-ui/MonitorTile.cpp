/*
 * Lays out a tile from child widgets and paints the plate and ring beneath them. The constructor
 * fixes the kind; showFigure() then sets the labels and stores the colour and ring value, which
 * paintEvent() reads at the next repaint. Whether ringArea_ exists is what tells paintEvent() a
 * gauge from a stat.
 */
#include "monitor-ui/MonitorTile.h"

#include "ui/StageStyle.h"
#include "ui/SymbolView.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int ringSize = 30;
constexpr double ringWidth = 3.5;
constexpr int ringSymbolSize = 10, statSymbolSize = 16;
constexpr int tileRadius = 6, tilePadding = 6, stackSpacing = 4;

QLabel* tileLabel(const QFont& font, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

MonitorTile::MonitorTile(Kind kind, const QString& caption, const QString& symbolName,
                         QWidget* parent)
    : QWidget(parent), kind_(kind) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, tilePadding, 0, tilePadding);
    stack->setSpacing(stackSpacing);
    if (kind_ == Kind::gauge) {
        // An empty widget that only reserves the ring's place in the layout: paintEvent() draws
        // the ring on the tile itself, at this widget's geometry, and the symbol sits on top.
        ringArea_ = new QWidget(this);
        ringArea_->setFixedSize(ringSize, ringSize);
        auto* centre = new QVBoxLayout(ringArea_);
        centre->setContentsMargins(0, 0, 0, 0);
        symbol_ = new SymbolView(symbolName, ringSymbolSize, StageStyle::white35, ringArea_);
        centre->addWidget(symbol_, 0, Qt::AlignCenter);
        stack->addWidget(ringArea_, 0, Qt::AlignHCenter);
    } else {
        symbol_ = new SymbolView(symbolName, statSymbolSize, StageStyle::white35, this);
        stack->addWidget(symbol_, 0, Qt::AlignHCenter);
    }
    const int valueSize = kind_ == Kind::gauge ? 12 : 18;
    value_ = tileLabel(StageStyle::monospacedFont(valueSize, QFont::DemiBold), this);
    stack->addWidget(value_);
    QFont captionFont = StageStyle::systemFont(9, QFont::Bold);
    captionFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    caption_ = tileLabel(captionFont, this);
    caption_->setText(caption);
    QPalette captionPalette = caption_->palette();
    captionPalette.setColor(QPalette::WindowText, StageStyle::secondaryText);
    caption_->setPalette(captionPalette);
    stack->addWidget(caption_);
    // An explicit minimum replaces the one the labels would ask for, so a narrow grid can squeeze
    // the tile below the width of its text.
    setMinimumWidth(10);
}

void MonitorTile::showFigure(const QString& valueText, const QColor& color,
                             std::optional<double> ringValue) {
    color_ = color;
    // Kept unclamped, so ringValue() returns what was passed; paintEvent() limits it when drawing.
    // No value counts as 0.
    ringValue_ = ringValue.value_or(0);
    value_->setText(valueText);
    QPalette valuePalette = value_->palette();
    // The tint flag is read only here, so a call of setTintedValue() shows from the next figure
    // on.
    valuePalette.setColor(QPalette::WindowText, tintedValue_ ? color : QColor(Qt::white));
    value_->setPalette(valuePalette);
    // A gauge's symbol keeps its faint white, as its ring carries the colour.
    if (kind_ == Kind::stat)
        symbol_->setSymbol(symbol_->symbolName(), color);
    // The labels repaint themselves, but the ring is drawn by this widget and needs the request.
    update();
}

void MonitorTile::setSymbolAndCaption(const QString& symbolName, const QString& caption) {
    symbol_->setSymbol(symbolName, symbol_->color());
    caption_->setText(caption);
}

QString MonitorTile::valueText() const {
    return value_->text();
}

QString MonitorTile::caption() const {
    return caption_->text();
}

QString MonitorTile::symbolName() const {
    return symbol_->symbolName();
}

void MonitorTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(StageStyle::white04);
    painter.drawRoundedRect(rect(), tileRadius, tileRadius);
    if (!ringArea_)
        return;
    // A pen is centred on its path, so the path is inset by half the pen's width: 1.75 on each
    // side of the 30 pixel box leaves an ellipse of 26.5, whose stroke just reaches the box's
    // edges.
    const QRectF ring = QRectF(ringArea_->geometry())
                            .adjusted(ringWidth / 2, ringWidth / 2, -ringWidth / 2, -ringWidth / 2);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(StageStyle::white08, ringWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(ring);
    // From the top, clockwise, as far as the value reaches (a full ring at 1 and above).
    const int span = int(-360 * 16 * std::clamp(ringValue_, 0.0, 1.0));
    painter.setPen(QPen(color_, ringWidth, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree from three o'clock, and a negative span runs clockwise.
    // A value of 0.25 gives a span of -1440, from the top to three o'clock.
    painter.drawArc(ring, 90 * 16, span);
}
