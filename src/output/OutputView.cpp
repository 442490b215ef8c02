/*
 * Paints the output as a stack of layers and passes the mouse to the geometry editor while that
 * shows. Change signals from the video model, the window manager and its display list lead to
 * reevaluate(), which brings the stopwatch and the hint into line and asks for a repaint; a
 * layer's own changed() asks for one directly. The paint methods only read this state, so it has
 * to be settled before paintEvent() runs.
 */
#include "output/OutputView.h"

#include "output/CornerPinModifier.h"
#include "output/CorvanelTestPattern.h"
#include "output/OutputWindowManager.h"
#include "output/SyphonOutputManager.h"
#include "playback/VideoPlayerModel.h"

#include <QMouseEvent>
#include <QPainter>

OutputView::OutputView(VideoPlayerModel& videoModel, OutputWindowManager& windowManager,
                       EffectManager& effectManager, SyphonOutputManager* syphonManager,
                       double renderActivityThreshold, const Clock& clock, QWidget* parent)
    : QWidget(parent), videoModel_(videoModel), windowManager_(windowManager),
      effectManager_(effectManager), syphonManager_(syphonManager),
      renderActivityThreshold_(renderActivityThreshold), editor_(windowManager), hint_(clock),
      stopwatch_(clock) {
    // Qt no longer clears the widget before a repaint, so paintEvent() has to cover the whole area
    // itself; its black fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    connect(&videoModel_, &VideoPlayerModel::changed, this, &OutputView::reevaluate);
    connect(&windowManager_, &OutputWindowManager::changed, this, &OutputView::reevaluate);
    connect(&windowManager_.displayList(), &DisplayList::displaysChanged, this,
            &OutputView::reevaluate);
    // The layers are reached as plain QObjects, so these connections go by name and are resolved
    // at run time: renaming a layer's changed() would still compile, but its repaints would stop.
    for (QObject* layer : std::initializer_list<QObject*>{&editor_, &hint_, &stopwatch_})
        connect(layer, SIGNAL(changed()), this, SLOT(update()));
    // The output's picture is what the frame share carries.
    if (syphonManager_)
        syphonManager_->startServer();
    // Takes up the state already in force, which no change signal has announced to this view.
    reevaluate();
}

OutputView::~OutputView() = default;

bool OutputView::showsEditor() const {
    return windowManager_.isGeometryEditing() && !windowManager_.isSyphonOnly();
}

bool OutputView::showsHint() const {
    return !windowManager_.isSyphonOnly() && windowManager_.isOutputOnMainScreen();
}

void OutputView::reevaluate() {
    // The timer is touched only when the two disagree, so an unrelated change does not restart a
    // running stopwatch.
    if (videoModel_.isLatencyMeasuring() != stopwatch_.isTimerRunning()) {
        if (videoModel_.isLatencyMeasuring())
            stopwatch_.startTimer();
        else
            stopwatch_.stopTimer();
    }
    // The hint is fully visible again each time its condition turns true.
    if (showsHint() != hint_.isInserted()) {
        if (showsHint())
            hint_.insert();
        else
            hint_.remove();
    }
    updateCursor();
    update();
}

void OutputView::updateCursor() {
    // The pointer stays out of the audience's picture, but for geometry editing.
    setCursor(windowManager_.isGeometryEditing() ? Qt::ArrowCursor : Qt::BlankCursor);
}

void OutputView::paintPinnedLayers(QPainter& painter, const QSizeF& size) const {
    const QRectF frame(QPointF(0, 0), size);
    if (videoModel_.showsFallbackImage()) {
        const QImage& image = videoModel_.fallbackImage();
        // Fits the whole image and centres it: 1000×500 in a 1920×1080 output becomes 1920×960,
        // with 60 left above and below.
        const QSizeF fitted = QSizeF(image.size()).scaled(size, Qt::KeepAspectRatio);
        const QRectF target(
            QPointF((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2),
            fitted);
        painter.save();
        painter.setOpacity(videoModel_.logoOpacity());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(target, image);
        painter.restore();
    }
    // The black covers the idle image by the master opacity: at 0.25 the image keeps three
    // quarters of its brightness, at 1 it is gone.
    if (videoModel_.isPlaying()) {
        painter.save();
        painter.setOpacity(videoModel_.masterOpacity());
        painter.fillRect(frame, Qt::black);
        painter.restore();
    }
    if (windowManager_.showTestPattern())
        CorvanelTestPattern::paint(painter, size);
    if (stopwatch_.isTimerRunning())
        stopwatch_.paint(painter, size);
}

void OutputView::paintUnpinnedLayers(QPainter& painter, const QSizeF& size) const {
    if (showsEditor())
        editor_.paint(painter, size);
    if (hint_.isInserted())
        hint_.paint(painter, size);
}

void OutputView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QSizeF size = this->size();
    painter.fillRect(rect(), Qt::black);
    painter.save();
    // The pin holds only until restore(); without that, the editor and the hint would be distorted
    // too.
    painter.setTransform(CornerPinModifier(windowManager_.corners()).effectValue(size));
    paintPinnedLayers(painter, size);
    painter.restore();
    paintUnpinnedLayers(painter, size);
}

void OutputView::mousePressEvent(QMouseEvent* event) {
    // A press the editor does not take, or one made while it is hidden, goes on to the base class.
    if (showsEditor() && editor_.mousePress(event->position(), size()))
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void OutputView::mouseMoveEvent(QMouseEvent* event) {
    if (showsEditor())
        editor_.mouseMove(event->position(), size());
    QWidget::mouseMoveEvent(event);
}

void OutputView::mouseReleaseEvent(QMouseEvent* event) {
    if (showsEditor())
        editor_.mouseRelease(event->position(), size());
    QWidget::mouseReleaseEvent(event);
}
