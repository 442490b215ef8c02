/*
 * Keeps the source of the picture and the overlay image in step with playback, the output and the
 * widget's own visibility. Signals and the show, hide and resize events run into two methods:
 * followMirror chooses between the decks and the output's mirror, and updateOverlays makes the
 * image laid over either. paintOverlays draws for both that image and paintEvent, so the two
 * agree. Pointer events on the surface reach the editor through an event filter.
 */
#include "detail-ui/PreviewView.h"

#include "detail-ui/PlaybackOverlay.h"
#include "output-ui/OutputWindowManager.h"
#include "output-ui/PlayerStackView.h"
#include "output/OutputStage.h"
#include "playback/VideoPlayerModel.h"
#include "render/PlayerSurface.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr double overlayInset = 12;
constexpr int hintSymbolSize = 28;
constexpr double hintSpacing = 10;
constexpr double frameRadius = 14;
constexpr double pictureRadius = 6;
constexpr double frameMargin = 8;

} // namespace

PreviewView::PreviewView(VideoPlayerModel& videoModel, OutputWindowManager& windowManager,
                         std::shared_ptr<EffectManager> effectManager, QWidget* parent)
    : QWidget(parent), videoModel_(videoModel), windowManager_(windowManager),
      deckFeed_(videoModel, {std::move(effectManager), renderActivityThreshold, true}),
      editor_(windowManager), stage_(std::make_shared<OutputStage>()) {
    setMinimumHeight(120);
    setMouseTracking(true);
    // An output may already be visible when the preview is made, so the starting mode is read
    // here; the signals connected below report later changes only.
    deckFeed_.setUsesCachedFramesOnly(windowManager_.isOutputVisible());
    // Nothing is drawn until the view comes on screen.
    deckFeed_.setIsShown(false);
    decks_ = new PlayerStackView(deckFeed_.descriptions(), true, videoModel_.state().clock(), this);
    decks_->surface().setPresenter(stage_);
    // Installed once decks_ is set, because eventFilter reads decks_ for every event it gets.
    decks_->surface().installEventFilter(this);
    deckFeed_.attach(decks_->surface());
    // Chooses the first picture source, as no signal has come yet.
    followMirror();

    // The output pulls the decks' pictures from the moment it opens: the preview stops pulling
    // them before that, and pulls them again once the output has closed.
    connect(&windowManager_, &OutputWindowManager::outputWillGoLive, this,
            [this] { deckFeed_.setUsesCachedFramesOnly(true); });
    connect(&windowManager_, &OutputWindowManager::isOutputVisibleChanged, this,
            &PreviewView::followOutput);

    // The editor's two shortcuts work anywhere in the main window while editing is on.
    for (QAction* action : {editor_.resetAction(), editor_.confirmAction()}) {
        action->setShortcutContext(Qt::WindowShortcut);
        // A shortcut works only when its action belongs to a widget; adding both here ties them to
        // the window that holds the preview.
        addAction(action);
    }

    const PlaybackState* state = &videoModel_.state();
    for (const auto signal : {&PlaybackState::isPlayingChanged, &PlaybackState::durationChanged})
        connect(state, signal, this, &PreviewView::updateOverlays);
    // The clock ticks 30 times a second; the caption's text changes once a second.
    connect(state, &PlaybackState::currentTimeChanged, this, [this] {
        // updateOverlays stores the text it draws, so ticks that format to the same text stop at
        // this comparison. With no caption on show there is nothing to refresh.
        if (showsPlaybackOverlay() && timeText() != shownTimeText_)
            updateOverlays();
    });
    connect(&videoModel_.stage(), &StageState::fallbackImageChanged, this,
            &PreviewView::updateOverlays);
    for (const auto signal : {&OutputWindowManager::isSyphonOnlyChanged,
                              &OutputWindowManager::isGeometryEditingChanged})
        connect(&windowManager_, signal, this, &PreviewView::updateOverlays);
    connect(&editor_, &MiniGeometryEditor::changed, this, &PreviewView::updateOverlays);
    updateOverlays();
}

PreviewView::~PreviewView() = default;

void PreviewView::setIsMidiLearnArmed(bool isArmed) {
    isMidiLearnArmed_ = isArmed;
    updateOverlays();
}

// Handles the closing side of the cached-frames switch; outputWillGoLive has already handled the
// opening side. Pulling is allowed again before followMirror shows the feed, so the decks do not
// come back in cached-only mode.
void PreviewView::followOutput() {
    if (!windowManager_.isOutputVisible())
        deckFeed_.setUsesCachedFramesOnly(false);
    followMirror();
    updateOverlays();
}

// While the output is live the preview shows the output's own picture, scaled, and draws no
// decks of its own.
void PreviewView::followMirror() {
    const bool isMirroring = windowManager_.isOutputVisible();
    // Used below even while no output is visible, so the window manager must have a mirror at all
    // times.
    const auto& mirror = windowManager_.outputMirror();
    decks_->surface().showMirror(isMirroring ? mirror : nullptr);
    // The size is in device pixels: decks of 640 by 360 at a ratio of 2 ask for 1280 by 720. While
    // the preview is hidden or draws its own decks, the invalid size says that no picture is
    // wanted.
    mirror->setWantedSize(isMirroring && isVisible() ? decks_->size() * devicePixelRatioF()
                                                     : QSize());
    deckFeed_.setIsShown(isVisible() && !isMirroring);
}

// Arming MIDI learn changes the wording only: playback or an idle image still keeps the hint away.
QString PreviewView::inputHintText() const {
    if (videoModel_.state().isPlaying() || !videoModel_.stage().fallbackImage().isNull())
        return {};
    return isMidiLearnArmed_ ? tr("Learning… play a note") : tr("Ready for input…");
}

QString PreviewView::timeText() const {
    const PlaybackState& state = videoModel_.state();
    const auto& song = state.currentSong();
    // With no current song the text still has both parts; only a generator song drops the total.
    const bool hasLength = !song || !song->isGeneratorSong();
    return PlaybackOverlay::timeText(state.currentTime(),
                                     hasLength ? std::optional(state.duration()) : std::nullopt);
}

bool PreviewView::showsPlaybackOverlay() const {
    return videoModel_.state().isPlaying();
}

void PreviewView::paintOverlays(QPainter& painter, const QSizeF& size) const {
    if (const QString hint = inputHintText(); !hint.isEmpty()) {
        const QFont font = StageStyle::captionFont();
        const double textHeight = QFontMetricsF(font).height();
        // Centres symbol, gap and text as one block. In a picture 360 high with text 14 high, top
        // is (360 - 28 - 10 - 14) / 2 = 154 and the text starts at 192.
        const double top = (size.height() - hintSymbolSize - hintSpacing - textHeight) / 2;
        const QPixmap symbol = SymbolIcon::icon(QStringLiteral("circle.dotted"))
                                   .pixmap(hintSymbolSize, hintSymbolSize);
        // The reduced opacity is for the symbol alone; restoring here keeps it off the text.
        painter.save();
        painter.setOpacity(0.55);
        painter.drawPixmap(QPointF((size.width() - hintSymbolSize) / 2, top), symbol);
        painter.restore();
        painter.setFont(font);
        painter.setPen(StageStyle::secondaryText);
        painter.drawText(QRectF(0, top + hintSymbolSize + hintSpacing, size.width(), textHeight),
                         Qt::AlignHCenter | Qt::AlignVCenter, hint);
    }
    if (showsPlaybackOverlay()) {
        const auto& song = videoModel_.state().currentSong();
        const PlaybackOverlay::Inputs inputs{song ? song->displayName() : QString(), timeText(),
                                             windowManager_.isOutputVisible(),
                                             windowManager_.isSyphonOnly()};
        const double height = PlaybackOverlay::height(inputs);
        // The card hangs from the bottom edge: in a picture of 640 by 360, a card 50 high starts
        // at 360 - 12 - 50 = 298 and is 616 wide.
        PlaybackOverlay::paint(painter,
                               QRectF(overlayInset, size.height() - overlayInset - height,
                                      size.width() - 2 * overlayInset, height),
                               inputs);
    }
    // Painted last, so that the editor lies over the caption.
    if (windowManager_.isGeometryEditing())
        editor_.paint(painter, size);
}

// The picture at 16:9, as large as fits inside the frame, centred.
QRect PreviewView::pictureRect() const {
    const QRectF inner =
        QRectF(rect()).adjusted(frameMargin, frameMargin, -frameMargin, -frameMargin);
    // A view of 656 by 400 leaves 640 by 384 inside the margins; 16:9 fits there as 640 by 360,
    // with 12 spare above and below.
    const QSizeF fitted = QSizeF(16, 9).scaled(inner.size(), Qt::KeepAspectRatio);
    return QRectF(inner.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted)
        .toRect();
}

// The overlay image is of the surface's pixel size; the surface draws it over its composite.
// Off screen nothing is drawn: the image is made again when the view comes on screen.
void PreviewView::updateOverlays() {
    if (!isVisible())
        return;
    shownTimeText_ = timeText();
    const QSize picture = decks_->size();
    const qreal ratio = devicePixelRatioF();
    QImage image(picture * ratio, QImage::Format_RGBA8888_Premultiplied);
    // Lets the painter work in logical units on an image of device pixels, so paintOverlays uses
    // the same coordinates here as in paintEvent.
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, which would show wherever no overlay is painted.
    image.fill(Qt::transparent);
    {
        // The block ends the painter before the image is handed on: copying a QImage that is still
        // being painted makes a deep copy.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        paintOverlays(painter, QSizeF(picture));
    }
    stage_->setOverlays(QImage(), image);
    // The surface and the widget are separate pictures, so each is told to redraw.
    decks_->surface().requestRefresh();
    update();
}

// What shows where the GL surface does not (and what a grab of the widget reads).
void PreviewView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(StageStyle::white10, 1));
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.78f));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), frameRadius,
                            frameRadius);
    const QRect picture = pictureRect();
    painter.setPen(QPen(StageStyle::white20, 1));
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(QRectF(picture).adjusted(-0.5, -0.5, 0.5, 0.5), pictureRadius,
                            pictureRadius);
    // paintOverlays draws from 0, 0, so the origin moves to the picture's corner.
    painter.translate(picture.topLeft());
    paintOverlays(painter, QSizeF(picture.size()));
}

void PreviewView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Comes first, because both calls below read the new size of decks_.
    decks_->setGeometry(pictureRect());
    followMirror();
    updateOverlays();
}

void PreviewView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    followMirror();
    updateOverlays();
}

void PreviewView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Once the widget is hidden, followMirror stops the feed and withdraws the wanted mirror size.
    // The overlay image can wait, as showEvent makes it again.
    followMirror();
}

// The pointer lands on the GL surface: the editor takes it while editing is on.
bool PreviewView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &decks_->surface() || !windowManager_.isGeometryEditing())
        return QWidget::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The same size that updateOverlays paints the editor with, so that what is hit matches what
    // is drawn.
    const QSizeF picture(decks_->size());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The editor's answer decides whether the press goes on to the surface; moves and releases
        // are consumed in any case while editing.
        return editor_.mousePress(mouse->position(), picture);
    case QEvent::MouseMove:
        editor_.mouseMove(mouse->position(), picture);
        if (const QString tip = editor_.toolTipAt(mouse->position(), picture); !tip.isEmpty())
            QToolTip::showText(mouse->globalPosition().toPoint(), tip, this);
        return true;
    case QEvent::MouseButtonRelease:
        editor_.mouseRelease(mouse->position(), picture);
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}
