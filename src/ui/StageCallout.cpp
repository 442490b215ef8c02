/*
 * Lays out an icon and a wrapping text side by side and paints a rounded panel behind them. The
 * kind, fixed at construction, chooses the icon's symbol and one colour, which tints both the icon
 * and the outline.
 */
#include "ui/StageCallout.h"

#include "ui/StageStyle.h"
#include "ui/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

QString symbolOf(StageCallout::Kind kind) {
    switch (kind) {
    case StageCallout::Kind::info:
        return QStringLiteral("info.circle.fill");
    case StageCallout::Kind::ok:
        return QStringLiteral("checkmark.circle.fill");
    case StageCallout::Kind::warn:
        return QStringLiteral("exclamationmark.triangle.fill");
    case StageCallout::Kind::danger:
        return QStringLiteral("xmark.octagon.fill");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer. As the
    // switch has no default, compilers can warn when a new kind lacks a case.
    return QStringLiteral("info.circle.fill");
}

} // namespace

QColor StageCallout::colorOf(Kind kind) {
    switch (kind) {
    case Kind::info:
        return StageStyle::cyan;
    case Kind::ok:
        return StageStyle::green;
    case Kind::warn:
        return StageStyle::orange;
    case Kind::danger:
        return StageStyle::red;
    }
    // The same fallback kind as in symbolOf(), so icon and colour still match.
    return StageStyle::cyan;
}

StageCallout::StageCallout(Kind kind, const QString& text, QWidget* parent)
    : QWidget(parent), kind_(kind) {
    icon_ = new SymbolView(symbolOf(kind), 14, colorOf(kind), this);
    label_ = StageStyle::label(text, StageStyle::captionFont(), StageStyle::secondaryText, this);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    // Aligned to the top so that the icon stays beside the first line when the text wraps.
    layout->addWidget(icon_, 0, Qt::AlignTop);
    layout->addWidget(label_, 1);
}

QString StageCallout::text() const {
    return label_->text();
}

void StageCallout::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor stroke = colorOf(kind_);
    // Fades only this copy of the colour; the icon keeps the full one.
    stroke.setAlphaF(0.35f);
    QPen pen(stroke, 1);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(StageStyle::surfaceFill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}
