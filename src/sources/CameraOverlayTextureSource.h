#pragma once

#include "platform/CameraFrame.h"
#include "sources/CameraProcessParams.h"
#include "sources/OverlayKernels.h"
#include "sources/OverlayTextureRing.h"

#include <QSize>
#include <QSizeF>
#include <qopengl.h>

#include <memory>
#include <mutex>
#include <optional>

class QOpenGLFunctions_4_3_Core;

// The camera overlay: one compute pass (the kernel "overlay_cameraProcess") turns the newest
// camera picture into a silhouette, its edges, the picture with a colour keyed out, or the raw
// picture, as the camera effect's mode says, at most 640 pixels wide, with premultiplied alpha.
// The camera picture is uploaded into the pass's own texture when a new one arrives.
//
// One pass is in flight at most: a call that finds it busy returns the newest finished output.
// Like every overlay pass it returns the newest finished output, never the one just submitted.
//
// Two owners use their own instance: the overlay manager (render threads, serialised) and the
// camera preview (main thread, with its own context). setParams() from any thread.
class CameraOverlayTextureSource {
public:
    static constexpr int maxRenderWidth = 640;
    static constexpr int maxFramesInFlight = 1;

    CameraOverlayTextureSource() = default;
    ~CameraOverlayTextureSource();
    CameraOverlayTextureSource(const CameraOverlayTextureSource&) = delete;
    CameraOverlayTextureSource& operator=(const CameraOverlayTextureSource&) = delete;

    // The first call takes the kernel (a missing one is logged, and no pass is ever made);
    // later calls change nothing.
    void configure(QOpenGLFunctions_4_3_Core* gl);

    // The values of the next pass, all six at once.
    void setParams(const CameraProcessParams& params);
    CameraProcessParams params() const;

    // Processes the camera picture for an output of the wanted pixel size and returns the
    // newest finished output; none before configure(), without the kernel, or before the first
    // pass finished.
    std::optional<GLuint> process(QOpenGLFunctions_4_3_Core* gl, const CameraFrame& frame,
                                  QSizeF wanted);

    // --- State for tests, benchmarks and diagnostics ---
    bool isConfigured() const { return isConfigured_; }
    bool isReady() const { return kernel_.program != nullptr; }
    const CameraProcessUniforms& lastUniforms() const { return uniforms_; }
    OverlayTextureRing& ring() { return ring_; }

private:
    void upload(QOpenGLFunctions_4_3_Core* gl, const CameraFrame& frame);
    void encode(QOpenGLFunctions_4_3_Core* gl, GLuint output, QSize size);

    bool isConfigured_ = false;
    OverlayKernels::Kernel kernel_;
    OverlayTextureRing ring_{maxFramesInFlight};
    GLuint uniformBuffer_ = 0;
    // The camera picture as the kernel reads it.
    GLuint cameraTexture_ = 0;
    QSize cameraSize_;
    qint64 uploadedSerial_ = -1;
    CameraProcessUniforms uniforms_;

    mutable std::mutex paramsLock_;
    CameraProcessParams params_;
};
