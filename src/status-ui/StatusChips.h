#pragma once

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

// The small chips under the output status, for conditions that change what the audience sees or
// hears: muted sound, frame sharing, a global stop note and a video delay, always in that order.
namespace StatusChips {

struct Inputs {
    bool isMuted = false;
    bool isSyphonEnabled = false;
    bool hasSyphonClients = false;
    std::optional<int> globalStopNote;
    // Seconds.
    double videoLatencyOffset = 0;
    // Sharing is on but its share could not be made.
    bool hasSharingFailed = false;
};

struct Chip {
    QString symbol;
    QString text;
    QColor color;
    bool operator==(const Chip&) const = default;
};

// The chips shown, in their fixed order; none when nothing applies.
std::vector<Chip> chips(const Inputs& inputs);
// "Stop: 36" (note 0 included).
QString stopNoteText(int note);
// "Delay: 120ms": the offset in whole milliseconds, truncated towards zero; an offset that is
// not finite reads "Delay: –".
QString delayText(double seconds);

} // namespace StatusChips
