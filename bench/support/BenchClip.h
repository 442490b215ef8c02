#pragma once

#include <QString>

// A clip made once per benchmark run with the ffmpeg tool: an H.264 picture from the lavfi graph
// `picture` and AAC sound from the lavfi graph `sound`, `seconds` long, named `name` in a
// temporary folder that lives as long as the run.
QString benchClip(const QString& name, const QString& picture, const QString& sound, int seconds);
