#include "platform/Log.h"

// Q_LOGGING_CATEGORY keeps each category in a function-local static: created once, on first
// use, safely even when two threads log their first message at the same time.
namespace Log {

Q_LOGGING_CATEGORY(playback, "com.corvanel.app.playback")
Q_LOGGING_CATEGORY(render, "com.corvanel.app.render")
Q_LOGGING_CATEGORY(effects, "com.corvanel.app.effects")
Q_LOGGING_CATEGORY(audio, "com.corvanel.app.audio")
Q_LOGGING_CATEGORY(network, "com.corvanel.app.network")
Q_LOGGING_CATEGORY(general, "com.corvanel.app.general")
// Off until asked for: it writes a line for every trigger, some of them on the MIDI input thread.
Q_LOGGING_CATEGORY(latency, "com.corvanel.app.latency", QtInfoMsg)
Q_LOGGING_CATEGORY(cameraCapture, "com.corvanel.CameraCapture")
Q_LOGGING_CATEGORY(cameraPreview, "com.corvanel.CameraPreviewRenderer")

} // namespace Log
