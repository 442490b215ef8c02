#pragma once

#include <QWidget>

#include <memory>

class CameraCapture;
class CameraOverlayEffect;
class CameraPreviewRenderer;

// The camera sheet's live picture: black, with the preview renderer's newest image stretched
// over it, or "No camera found" while the machine has none. Each time it is shown it makes a new
// renderer and starts it; hidden, the renderer stops at its next tick.
class CameraPreviewView : public QWidget {
    Q_OBJECT

public:
    CameraPreviewView(CameraCapture& capture, CameraOverlayEffect& effect,
                      QWidget* parent = nullptr);
    ~CameraPreviewView() override;

    // The renderer of the present showing; null before the first and when none could be made.
    CameraPreviewRenderer* renderer() const { return renderer_.get(); }
    // Said where the picture would be while the machine has no camera.
    static QString noCameraText();
    bool hasCamera() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CameraCapture& capture_;
    CameraOverlayEffect& effect_;
    std::unique_ptr<CameraPreviewRenderer> renderer_;
};
