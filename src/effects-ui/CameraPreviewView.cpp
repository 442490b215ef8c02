/*
 * Paints the renderer's newest image, plain black or a notice inside a rounded frame. Showing the
 * widget replaces the renderer, subscribes to its image changes and starts it; each change
 * schedules a repaint, and painting then reads the image from the renderer. Hiding tells the
 * renderer to stop but keeps the object until the next showing.
 */
#include "effects-ui/CameraPreviewView.h"

#include "platform/CameraCapture.h"
#include "sources/CameraPreviewRenderer.h"
#include "ui/StageStyle.h"

#include <QPainter>
#include <QPainterPath>

CameraPreviewView::CameraPreviewView(CameraCapture& capture, CameraOverlayEffect& effect,
                                     QWidget* parent)
    : QWidget(parent), capture_(capture), effect_(effect) {
    setFixedHeight(CameraPreviewRenderer::previewHeight);
}

// Defined here because unique_ptr needs the complete renderer type to delete it, and the header
// only declares that type.
CameraPreviewView::~CameraPreviewView() = default;

QString CameraPreviewView::noCameraText() {
    return QStringLiteral("No camera found");
}

bool CameraPreviewView::hasCamera() const {
    return !capture_.availableDevices().isEmpty();
}

void CameraPreviewView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    renderer_ = CameraPreviewRenderer::create(capture_, effect_);
    if (!renderer_)
        return;
    // Connected before the start, so that even the first image schedules a repaint.
    connect(renderer_.get(), &CameraPreviewRenderer::previewImageChanged, this,
            qOverload<>(&QWidget::update));
    renderer_->startRendering();
}

void CameraPreviewView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (renderer_)
        renderer_->setIsRunning(false);
}

void CameraPreviewView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.setClipPath(shape);
    painter.fillRect(rect(), Qt::black);
    // With a camera present but no image yet, neither branch runs and the area stays black.
    if (renderer_ && !renderer_->previewImage().isNull()) {
        painter.drawImage(rect(), renderer_->previewImage());
    } else if (!hasCamera()) {
        painter.setPen(StageStyle::secondaryText);
        painter.setFont(StageStyle::systemFont(12, QFont::Medium));
        painter.drawText(rect(), Qt::AlignCenter, noCameraText());
    }
    // The clip follows the same path as the outline and would cut off its outer half.
    painter.setClipping(false);
    painter.setPen(QPen(StageStyle::surfaceStroke, 1));
    painter.drawPath(shape);
}
