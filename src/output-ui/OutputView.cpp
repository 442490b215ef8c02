/*
 * Produces the output picture in two ways from the same state. For the GL surface,
 * updateOverlays() paints the overlays into images, hands them to the stage with the corners and
 * requests a frame; paintEvent() draws the same layers with QPainter, without the decks. Changes
 * of the window manager, the displays and latency measuring enter through reevaluate(), which
 * brings the stopwatch, the hint and the pointer up to date before it calls updateOverlays().
 * Stopwatch ticks, fade steps and changes of the editor or the hint call updateOverlays()
 * directly.
 */
#include "output-ui/OutputView.h"

#include "output-ui/CorvanelTestPattern.h"
#include "output-ui/OutputWindowManager.h"
#include "output-ui/PlayerStackView.h"
#include "output/CornerPinModifier.h"
#include "output/OutputSharePublisher.h"
#include "output/OutputStage.h"
#include "output/SyphonOutputManager.h"
#include "playback/VideoPlayerModel.h"
#include "render/PlayerSurface.h"
#include "ui/StageStyle.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int testPatternFadeMs = 200;

} // namespace

OutputView::OutputView(VideoPlayerModel& videoModel, OutputWindowManager& windowManager,
                       std::shared_ptr<EffectManager> effectManager,
                       SyphonOutputManager* syphonManager, double renderActivityThreshold,
                       const Clock& clock, QWidget* parent)
    : QWidget(parent), videoModel_(videoModel), windowManager_(windowManager),
      effectManager_(std::move(effectManager)), syphonManager_(syphonManager),
      renderActivityThreshold_(renderActivityThreshold), editor_(windowManager), hint_(clock),
      stopwatch_(clock), stage_(std::make_shared<OutputStage>()),
      deckFeed_(videoModel, {effectManager_, renderActivityThreshold, false}) {
    // paintEvent() fills the whole rectangle with black first, so Qt need not clear the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    decks_ =
        new PlayerStackView(deckFeed_.descriptions(), false, videoModel_.state().clock(), this);
    // The stage is shared with the surface: what updateOverlays() later sets on it is what the
    // surface presents.
    decks_->surface().setPresenter(stage_);
    // The main window's preview shows the output's own picture while it is live.
    decks_->surface().setMirror(windowManager_.outputMirror());
    if (syphonManager_) {
        decks_->surface().setCompositePublisher(
            std::make_shared<OutputSharePublisher>(*syphonManager_));
        // A surface whose picture stands still draws nothing more, so a consumer that links to
        // the share then would get no frame: each poll that finds consumers draws the picture
        // again.
        connect(syphonManager_, &SyphonOutputManager::changed, this, [this] {
            if (syphonManager_->hasClients())
                decks_->surface().requestRefresh();
        });
    }
    decks_->surface().installEventFilter(this);
    decks_->setGeometry(rect());

    // What the decks show follows the playback state.
    connect(&deckFeed_, &PlaybackDeckFeed::updated, this, [this] {
        update();
        Q_EMIT decksUpdated();
    });
    // A view opened while the pattern is on shows it at full opacity from the start, without a
    // fade.
    testPatternOpacity_ = windowManager_.showTestPattern() ? 1 : 0;
    const auto fade = StageStyle::easeInOut(testPatternFadeMs);
    testPatternFade_.setDuration(fade.durationMs);
    testPatternFade_.setEasingCurve(fade.curve);
    connect(&testPatternFade_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& opacity) {
                testPatternOpacity_ = opacity.toDouble();
                updateOverlays();
            });
    // This connection must stay ahead of the one to reevaluate() below, since Qt calls slots in
    // the order they were connected. For a view not on screen, fadeTestPattern() only stores the
    // new opacity, and the reevaluate() that follows renders the overlays with it.
    connect(&windowManager_, &OutputWindowManager::showTestPatternChanged, this,
            &OutputView::fadeTestPattern);
    const StageState* stage = &videoModel_.stage();
    // The overlays follow the window manager's flags and corners and the latency stopwatch.
    connect(stage, &StageState::isLatencyMeasuringChanged, this, &OutputView::reevaluate);
    for (const auto signal :
         {&OutputWindowManager::isSyphonOnlyChanged, &OutputWindowManager::showTestPatternChanged,
          &OutputWindowManager::selectedScreenIndexChanged,
          &OutputWindowManager::isGeometryEditingChanged, &OutputWindowManager::cornersChanged})
        connect(&windowManager_, signal, this, &OutputView::reevaluate);
    // The hint depends on whether the output covers the main display, which can change with the
    // display list as well as with the chosen index.
    connect(&windowManager_.displayList(), &DisplayList::displaysChanged, this,
            &OutputView::reevaluate);
    connect(&editor_, &GeometryEditorOverlay::changed, this, &OutputView::updateOverlays);
    connect(&hint_, &ExitLiveModeHint::changed, this, &OutputView::updateOverlays);
    connect(&stopwatch_, &OutputStopwatchOverlay::changed, this, &OutputView::updateOverlays);
    deckFeed_.attach(decks_->surface());
    // The signals report later changes only, so the state at construction is taken over here.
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
    const bool isLatencyMeasuring = videoModel_.stage().isLatencyMeasuring();
    // Compared with the timer's own state, so that the other signals that lead here, such as one
    // for each corner drag step, do not restart a running stopwatch.
    if (isLatencyMeasuring != stopwatch_.isTimerRunning()) {
        if (isLatencyMeasuring)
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
    // The pointer stays out of the audience's picture, but for geometry editing.
    setPointerShape(windowManager_.isGeometryEditing() ? Qt::ArrowCursor : Qt::BlankCursor);
    // Called even when nothing above switched, because a change of the corners reaches the stage
    // only through this call.
    updateOverlays();
}

// A view not on screen takes the new state at once.
void OutputView::fadeTestPattern() {
    const double target = windowManager_.showTestPattern() ? 1 : 0;
    testPatternFade_.stop();
    if (!isVisible()) {
        testPatternOpacity_ = target;
        return;
    }
    // The fade starts from the opacity now on screen, so reversing it midway does not jump:
    // switched off at 0.4, the pattern runs from 0.4 to 0, again over the full 200 ms.
    testPatternFade_.setStartValue(testPatternOpacity_);
    testPatternFade_.setEndValue(target);
    testPatternFade_.start();
}

void OutputView::updateOverlays() {
    // The stage takes two images because the corner pin bends only the first. A group with nothing
    // to show gets a null image instead of a transparent one of full size; a hint that has faded
    // to 0 does not count as something to show.
    const bool hasPinned = testPatternOpacity_ > 0 || stopwatch_.isTimerRunning();
    const bool hasUnpinned = showsEditor() || hint_.opacity() > 0;
    const qreal ratio = devicePixelRatioF();
    const auto render = [&](auto paint) {
        // The image has device pixels while the painter works in the view's logical units: a view
        // of 1920 x 1080 at ratio 2 gets an image of 3840 x 2160, still painted as 1920 x 1080.
        QImage image(size() * ratio, QImage::Format_RGBA8888_Premultiplied);
        image.setDevicePixelRatio(ratio);
        // A new QImage has undefined pixels; those left unpainted must be transparent for the
        // picture below to show through.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        (this->*paint)(painter, QSizeF(size()));
        return image;
    };
    stage_->setCorners(windowManager_.corners());
    stage_->setOverlays(hasPinned ? render(&OutputView::paintPinnedOverlays) : QImage(),
                        hasUnpinned ? render(&OutputView::paintUnpinnedOverlays) : QImage());
    // Both ways of drawing need a push: the surface for its next frame, the widget for
    // paintEvent().
    decks_->surface().requestRefresh();
    update();
}

void OutputView::setPointerShape(Qt::CursorShape shape) {
    setCursor(shape);
    decks_->surface().setCursor(shape);
}

void OutputView::paintPicture(QPainter& painter, const QSizeF& size) const {
    const StageState& stage = videoModel_.stage();
    const PlaybackState& state = videoModel_.state();
    if (stage.showsFallbackImage()) {
        const QImage& image = stage.fallbackImage();
        // Fits the image inside the area and centres it: a square image in 1920 x 1080 becomes
        // 1080 x 1080 at x = (1920 - 1080) / 2 = 420, y = 0.
        const QSizeF fitted = QSizeF(image.size()).scaled(size, Qt::KeepAspectRatio);
        const QRectF target(
            QPointF((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2),
            fitted);
        painter.save();
        painter.setOpacity(state.logoOpacity());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(target, image);
        painter.restore();
    }
    // Black stands where the decks would be, with their master opacity: at 0.25 it takes a quarter
    // of the idle image's brightness.
    if (state.isPlaying()) {
        painter.save();
        painter.setOpacity(state.masterOpacity());
        painter.fillRect(QRectF(QPointF(0, 0), size), Qt::black);
        painter.restore();
    }
}

void OutputView::paintPinnedOverlays(QPainter& painter, const QSizeF& size) const {
    if (testPatternOpacity_ > 0) {
        painter.save();
        painter.setOpacity(testPatternOpacity_);
        CorvanelTestPattern::paint(painter, size);
        painter.restore();
    }
    // Painted last because the stopwatch fills its whole area with black and so hides the test
    // pattern.
    if (stopwatch_.isTimerRunning())
        stopwatch_.paint(painter, size);
}

void OutputView::paintUnpinnedOverlays(QPainter& painter, const QSizeF& size) const {
    if (showsEditor())
        editor_.paint(painter, size);
    if (hint_.isInserted())
        hint_.paint(painter, size);
}

// The same picture drawn with the painter, without the decks: what the window shows where it has
// no GL surface (and what a grab of the widget reads).
void OutputView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QSizeF size = this->size();
    painter.fillRect(rect(), Qt::black);
    painter.save();
    // The pin applies up to the restore() below. The editor and the hint come after it, so they
    // stay in plain window coordinates, the ones in which the editor receives the pointer.
    painter.setTransform(CornerPinModifier(windowManager_.corners()).effectValue(size));
    paintPicture(painter, size);
    paintPinnedOverlays(painter, size);
    painter.restore();
    paintUnpinnedOverlays(painter, size);
}

void OutputView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    decks_->setGeometry(rect());
    // The overlay images have the size of the view, so they are rendered anew.
    updateOverlays();
}

// The pointer lands on the GL surface: the editor takes it from there.
bool OutputView::eventFilter(QObject* watched, QEvent* event) {
    // Without the editor, mouse events go on to the surface untouched.
    if (watched != &decks_->surface() || !showsEditor())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The editor's answer decides whether the press is consumed; moves and releases are
        // consumed whenever the editor shows. The positions are the surface's own but are passed
        // with the view's size, which relies on the surface filling the view.
        return editor_.mousePress(static_cast<QMouseEvent*>(event)->position(), size());
    case QEvent::MouseMove:
        editor_.mouseMove(static_cast<QMouseEvent*>(event)->position(), size());
        return true;
    case QEvent::MouseButtonRelease:
        editor_.mouseRelease(static_cast<QMouseEvent*>(event)->position(), size());
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}
