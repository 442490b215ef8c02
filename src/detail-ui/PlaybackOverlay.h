#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QPainter;
class QRectF;

// The dark caption card over the preview while a song plays: the song's title and its running
// time on the left, and on the right a tag that tells where the picture goes: "LIVE" to the
// output display, "SHARED" to the frame share alone, "PREVIEW" when nothing is output. A pure
// drawing of its inputs: the preview paints it into its picture.
namespace PlaybackOverlay {

struct Inputs {
    // The playing song's name; may be empty.
    QString title;
    // "mm:ss / mm:ss", or "mm:ss" for a song without a length.
    QString timeText;
    bool isLive = false;
    bool isSyphonOnly = false;
};

struct Tag {
    QString word;
    QColor color;
};

Tag tag(bool isLive, bool isSyphonOnly);
// The elapsed time, " / " and the total time, each "mm:ss"; the elapsed time alone for a song
// without a length (a generator).
QString timeText(double currentTime, std::optional<double> duration);
// The card's height for the inputs (it takes the width it is given).
double height(const Inputs& inputs);
// The title as drawn in a line of `width`: shortened in the middle when it does not fit.
QString shownTitle(const QString& title, double width);
void paint(QPainter& painter, const QRectF& card, const Inputs& inputs);

} // namespace PlaybackOverlay
