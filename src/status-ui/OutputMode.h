#pragma once

#include <QColor>

// Where the stage picture goes: nowhere (the output is off), to the output window on a display,
// or to the frame share alone (the invisible output). The status panel and the preview's caption
// name it in their own words, in the same colours.
enum class OutputMode { off, live, syphonOnly };

namespace OutputModes {

// "Live" is the output being open; the sharing-only flag counts only then.
OutputMode from(bool isLive, bool isSyphonOnly);
// Faint white while off, red while live on a display, the accent while sharing only.
QColor color(OutputMode mode);

} // namespace OutputModes
