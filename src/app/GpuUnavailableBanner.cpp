/*
 * Lays out a warning icon beside a title and a wrapped message, and paints a translucent yellow
 * strip behind them. The text is composed once, in the constructor, from the reason. title() and
 * text() read it back from the labels, so no separate copy is kept.
 */
#include "app/GpuUnavailableBanner.h"

#include "ui/StageStyle.h"
#include "ui/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

QColor yellowAt(qreal opacity) {
    QColor color = StageStyle::yellow;
    color.setAlphaF(float(opacity));
    return color;
}

} // namespace

GpuUnavailableBanner::GpuUnavailableBanner(const QString& reason, QWidget* parent)
    : QWidget(parent) {
    auto* icon = new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 16,
                                StageStyle::yellow, this);
    title_ = StageStyle::label(tr("OpenGL unavailable"),
                               StageStyle::systemFont(13, QFont::DemiBold), Qt::white, this);
    text_ = StageStyle::label(message(reason), StageStyle::systemFont(11),
                              QColor::fromRgbF(1, 1, 1, 0.8f), this);
    // Without wrapping, the label's minimum width would be that of the whole message on one line.
    text_->setWordWrap(true);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title_);
    texts->addWidget(text_);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addLayout(texts, 1);
}

QString GpuUnavailableBanner::message(const QString& reason) {
    return reason + tr(" Video preview and live output will not render. Please restart Corvanel "
                       "or update Linux.");
}

QString GpuUnavailableBanner::title() const {
    return title_->text();
}

QString GpuUnavailableBanner::text() const {
    return text_->text();
}

void GpuUnavailableBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), yellowAt(0.18));
    // A one-pixel line along the bottom edge: at a height of 60 it fills row 59. It is painted
    // after the background, so the two yellows blend there.
    painter.fillRect(QRect(0, height() - 1, width(), 1), yellowAt(0.45));
}
