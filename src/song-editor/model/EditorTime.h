#pragma once

#include <QString>

// The song editor's time label, "MM:SS.t": minutes (not wrapped at 60) and seconds with at
// least two digits, then the tenths digit, each part truncated toward zero. A time that is not
// finite reads "00:00.0"; one too large for whole seconds to count reads "--:--.-".
QString formatEditorTime(double seconds);
