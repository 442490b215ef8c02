/*
 * Wraps its text to a given width and draws at most maxLines_ lines, the last one elided if the
 * rest does not fit. Both heightForWidth() and the painting get their lines from linesAt(), so the
 * height asked for matches what is drawn. Nothing is cached: each call lays out the present text
 * in the present font.
 */
#include "ui/ClampedLabel.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString ellipsis = QStringLiteral("…");

} // namespace

ClampedLabel::ClampedLabel(const QString& text, int maxLines, QWidget* parent)
    : QLabel(text, parent), maxLines_(std::max(maxLines, 1)) {
    // Keeps markup from being interpreted, since linesAt() wraps and draws text() as it stands.
    setTextFormat(Qt::PlainText);
}

QStringList ClampedLabel::linesAt(int width) const {
    QString content = text();
    // QTextLayout breaks lines at this separator, not at a newline. One character replaces one, so
    // positions in the layout are also positions in content.
    content.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(content, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // With a maximum of 2, the first line is wrapped and the second gets everything after it.
        // With 1, this already holds for the first line.
        if (int(lines.size()) == maxLines_ - 1) {
            // The last line takes the rest of the text, cut short to fit.
            QString rest = content.mid(line.textStart());
            // The last line is drawn as a single one, so further line breaks in the rest become
            // spaces.
            rest.replace(QChar::LineSeparator, u' ');
            lines << fontMetrics().elidedText(rest.trimmed(), Qt::ElideRight, width);
            break;
        }
        QString shown = content.mid(line.textStart(), line.textLength());
        // The separator that ended this line belongs to its text and must not be drawn.
        shown.remove(QChar::LineSeparator);
        lines << shown.trimmed();
    }
    layout.endLayout();
    return lines;
}

int ClampedLabel::marginWidth() const {
    const QMargins margins = contentsMargins();
    return margins.left() + margins.right();
}

int ClampedLabel::marginHeight() const {
    const QMargins margins = contentsMargins();
    return margins.top() + margins.bottom();
}

QSize ClampedLabel::sizeHint() const {
    // Rounded up: a width a fraction of a pixel short of the text would cut its last letters.
    const int width =
        int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))) + marginWidth();
    return {width, heightForWidth(width)};
}

// One line with room for just the ellipsis, so a layout may make the label far narrower than its
// text.
QSize ClampedLabel::minimumSizeHint() const {
    return {fontMetrics().horizontalAdvance(ellipsis) + marginWidth(),
            fontMetrics().lineSpacing() + marginHeight()};
}

int ClampedLabel::heightForWidth(int width) const {
    // The margins come off before wrapping and are added back to the height. Three lines spaced 16
    // apart with 4 of vertical margins give 52; one line is the least.
    const auto lines = std::max<qsizetype>(linesAt(width - marginWidth()).size(), 1);
    return int(lines) * fontMetrics().lineSpacing() + marginHeight();
}

void ClampedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    const QFontMetrics metrics = fontMetrics();
    // Text is drawn from its baseline, so the first one lies an ascent below the top.
    int baseline = area.top() + metrics.ascent();
    for (const QString& line : linesAt(area.width())) {
        painter.drawText(QPoint(area.left(), baseline), line);
        baseline += metrics.lineSpacing();
    }
}
