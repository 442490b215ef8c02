/*
 * Turns a snapshot of playback and sharing state into a list of chips, and formats their texts; it
 * keeps no state.
 */
#include "status-ui/StatusChips.h"

#include "ui/StageStyle.h"

#include <cmath>

namespace StatusChips {

std::vector<Chip> chips(const Inputs& inputs) {
    std::vector<Chip> shown;
    if (inputs.isMuted)
        shown.push_back(
            {QStringLiteral("speaker.slash.fill"), QStringLiteral("Muted"), StageStyle::orange});
    // Failure outranks clients: the chip is red even with clients connected, green with clients
    // and no failure, and faint white otherwise.
    if (inputs.isSyphonEnabled)
        shown.push_back({QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("Share"),
                         inputs.hasSharingFailed   ? StageStyle::red
                         : inputs.hasSyphonClients ? StageStyle::green
                                                   : StageStyle::white35});
    // Tests whether a note is set, not its value, so note 0 shows a chip.
    if (inputs.globalStopNote)
        shown.push_back({QStringLiteral("stop.fill"), stopNoteText(*inputs.globalStopNote),
                         StageStyle::white55});
    // Zero, negative and NaN offsets show no chip.
    if (inputs.videoLatencyOffset > 0)
        shown.push_back({QStringLiteral("clock.badge"), delayText(inputs.videoLatencyOffset),
                         StageStyle::orange});
    return shown;
}

QString stopNoteText(int note) {
    return QStringLiteral("Stop: %1").arg(note);
}

// For example, 0.1239 s becomes 123.9 and reads "Delay: 123ms".
QString delayText(double seconds) {
    if (!std::isfinite(seconds))
        return QStringLiteral("Delay: –");
    // Formatted as a whole number of the truncated value: no conversion that could overflow.
    return QStringLiteral("Delay: %1ms").arg(std::trunc(seconds * 1000), 0, 'f', 0);
}

} // namespace StatusChips
