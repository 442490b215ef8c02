/*
 * Reduces two output flags to one mode and gives each mode its colour.
 */
#include "status-ui/OutputMode.h"

#include "ui/StageStyle.h"

namespace OutputModes {

OutputMode from(bool isLive, bool isSyphonOnly) {
    if (!isLive)
        return OutputMode::off;
    return isSyphonOnly ? OutputMode::syphonOnly : OutputMode::live;
}

QColor color(OutputMode mode) {
    switch (mode) {
    case OutputMode::off:
        return StageStyle::white35;
    case OutputMode::live:
        return StageStyle::red;
    case OutputMode::syphonOnly:
        return StageStyle::accent;
    }
    // Reached only by a value outside the enum, which then looks like off.
    return StageStyle::white35;
}

} // namespace OutputModes
