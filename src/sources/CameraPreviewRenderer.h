#pragma once

#include <QImage>
#include <QObject>
#include <QTimer>

#include <memory>

class CameraCapture;
class CameraOverlayEffect;
class CameraOverlayTextureSource;
class QOffscreenSurface;
class QOpenGLContext;

// The live picture of the camera sheet: 15 times a second it runs its own camera processing
// pass on the camera's newest picture at 380 × 200, with the camera effect's values, and turns
// the result into an image; while the pass has no finished output yet (or cannot run) the raw
// camera picture is shown instead. It works whether or not the camera overlay is on, but shows
// pictures only while the shared camera runs. Main thread, with a GPU context of its own.
class CameraPreviewRenderer : public QObject {
    Q_OBJECT
    Q_PROPERTY(QImage previewImage READ previewImage NOTIFY previewImageChanged)

public:
    static constexpr int previewWidth = 380;
    static constexpr int previewHeight = 200;

    // None when no GPU context can be made (logged).
    static std::unique_ptr<CameraPreviewRenderer> create(CameraCapture& capture,
                                                         CameraOverlayEffect& effect);
    ~CameraPreviewRenderer() override;

    const QImage& previewImage() const { return previewImage_; }
    // Starts the 1/15 s ticks unless they run.
    void startRendering();
    // False: the ticks end at the next one.
    void setIsRunning(bool isRunning) { isRunning_ = isRunning; }
    bool isRunning() const { return isRunning_; }
    // One step (the ticks call it).
    void renderFrame();
    int frameCount() const { return frameCount_; }

Q_SIGNALS:
    void previewImageChanged();

private:
    CameraPreviewRenderer(CameraCapture& capture, CameraOverlayEffect& effect,
                          std::unique_ptr<QOpenGLContext> context,
                          std::unique_ptr<QOffscreenSurface> surface);
    void tick();

    CameraCapture& capture_;
    CameraOverlayEffect& effect_;
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<CameraOverlayTextureSource> pass_;
    QTimer timer_;
    bool isRunning_ = false;
    int frameCount_ = 0;
    QImage previewImage_;
};
