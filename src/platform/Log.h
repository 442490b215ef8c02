#pragma once

#include <QLoggingCategory>

// The shared loggers of the application. Each is a Qt logging category named
// "com.corvanel.app.<category>", created once on its first use from any thread.
// Filter them with QT_LOGGING_RULES, e.g. "com.corvanel.app.render.debug=true".
namespace Log {

const QLoggingCategory& playback();
const QLoggingCategory& render();
const QLoggingCategory& effects();
const QLoggingCategory& audio();
const QLoggingCategory& network();
const QLoggingCategory& general();
// At debug level, off unless turned on with "com.corvanel.app.latency.debug=true": how long
// after its arrival a trigger reached each step on its way to the picture, in milliseconds.
const QLoggingCategory& latency();
// The camera's own loggers, "com.corvanel.CameraCapture" and
// "com.corvanel.CameraPreviewRenderer".
const QLoggingCategory& cameraCapture();
const QLoggingCategory& cameraPreview();

} // namespace Log
