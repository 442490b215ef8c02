/*
 * Lays out the preview column and keeps its contents in step with the view model. The collapse
 * button only flips the model's flag; the model's signal then leads to showOpenOrCollapsed(),
 * which updates the header, rebuilds the picture and decides on the overview and the camera note.
 * A new texture source rebuilds the picture alone, and a changed choreography re-evaluates the
 * overview and the note. The picture sits outside any layout, so placePreview() positions it by
 * hand after a rebuild and on a resize.
 */
#include "song-editor/preview/ChoreographyPreviewPanel.h"

#include "output-ui/PlayerStackView.h"
#include "render/CameraOverlayEffect.h"
#include "render/OverlayCompositeProvider.h"
#include "song-editor/model/SongEditorViewModel.h"
#include "song-editor/preview/TimelineMinimapView.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"
#include "ui/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Used for the picture's sides and top and for the camera note's side margins, so the two line up.
constexpr int pictureInset = 4;
constexpr double pictureAspect = 16.0 / 9.0;

// Scales the alpha the secondary colour already has: an opacity of 0.6 leaves 60 % of it. The rest
// of the widget's palette is kept.
QPalette secondaryPalette(const QWidget& widget, double opacity = 1) {
    QPalette palette = widget.palette();
    QColor color = StageStyle::secondaryText;
    color.setAlphaF(color.alphaF() * float(opacity));
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    return palette;
}

} // namespace

// The header and the overview box are created before the widgets that take them as parent, which
// relies on the order of the member declarations.
ChoreographyPreviewPanel::ChoreographyPreviewPanel(
    SongEditorViewModel& model, std::shared_ptr<OverlayCompositeProvider> overlayManager,
    QWidget* parent)
    : QWidget(parent), model_(&model), overlayManager_(std::move(overlayManager)),
      header_(new QWidget(this)),
      titleIcon_(new SymbolView(QStringLiteral("play.rectangle"), 12, QColor(), header_)),
      title_(new QLabel(tr("Preview"), header_)), collapseButton_(new QToolButton(header_)),
      pictureBox_(new QWidget(this)), overview_(new QWidget(this)),
      noCamera_(StageStyle::label(tr("No camera found: camera events show nothing"),
                                  StageStyle::captionFont(), StageStyle::orange, this)),
      overviewCaption_(new QLabel(tr("OVERVIEW"), overview_)),
      minimap_(new TimelineMinimapView(model, overview_)) {
    setObjectName(QStringLiteral("ChoreographyPreviewPanel"));

    // A plain QWidget does not paint its Window colour unless this is set, so the header's fill
    // below would not show.
    header_->setAutoFillBackground(true);
    QPalette headerPalette = header_->palette();
    headerPalette.setColor(QPalette::Window, StageStyle::surfaceFill);
    header_->setPalette(headerPalette);
    auto* headerRow = new QHBoxLayout(header_);
    headerRow->setContentsMargins(8, 4, 8, 4);
    title_->setFont(StageStyle::systemFont(11, QFont::Medium));
    title_->setPalette(secondaryPalette(*title_));
    headerRow->addWidget(titleIcon_);
    headerRow->addWidget(title_);
    headerRow->addStretch(1);
    collapseButton_->setAutoRaise(true);
    collapseButton_->setFixedSize(20, 20);
    collapseButton_->setIconSize(QSize(10, 10));
    headerRow->addWidget(collapseButton_);
    // Nothing is redrawn here; the model's change signal does that, so a change of the flag from
    // elsewhere has the same effect.
    connect(collapseButton_, &QToolButton::clicked, this,
            [this] { model_->setIsVideoPreviewVisible(!model_->isVideoPreviewVisible()); });

    auto* overviewColumn = new QVBoxLayout(overview_);
    overviewColumn->setContentsMargins(0, 0, 0, 4);
    overviewColumn->setSpacing(2);
    overviewCaption_->setFont(StageStyle::monospacedFont(9, QFont::Medium));
    overviewCaption_->setPalette(secondaryPalette(*overviewCaption_, 0.6));
    overviewCaption_->setContentsMargins(4, 0, 4, 0);
    overviewColumn->addWidget(overviewCaption_);
    overviewColumn->addWidget(minimap_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header_);
    column->addWidget(pictureBox_);
    noCamera_->setWordWrap(true);
    noCamera_->setContentsMargins(pictureInset, 4, pictureInset, 0);
    column->addWidget(noCamera_);
    // Takes up the spare height, which keeps the picture and the note at the top and the overview
    // at the bottom.
    column->addStretch(1);
    column->addWidget(overview_);

    connect(&model, &SongEditorViewModel::isVideoPreviewVisibleChanged, this,
            &ChoreographyPreviewPanel::showOpenOrCollapsed);
    connect(&model.transport(), &PreviewTransport::previewTextureSourceChanged, this,
            &ChoreographyPreviewPanel::rebuildPreview);
    connect(&model.document(), &ChoreographyDocument::choreographyChanged, this,
            &ChoreographyPreviewPanel::showOverviewWhileThereAreEvents);
    // The connections report later changes only, so the first state is applied by hand.
    showOpenOrCollapsed();
}

void ChoreographyPreviewPanel::showOpenOrCollapsed() {
    const bool isOpen = model_->isVideoPreviewVisible();
    SymbolIcon::apply(*collapseButton_,
                      isOpen ? QStringLiteral("chevron.right") : QStringLiteral("chevron.left"));
    collapseButton_->setToolTip(isOpen ? tr("Collapse preview") : tr("Show preview"));
    titleIcon_->setVisible(isOpen);
    title_->setVisible(isOpen);
    // Both calls read the open flag themselves, so the column's contents follow it in either
    // direction.
    rebuildPreview();
    showOverviewWhileThereAreEvents();
}

// The preview's renderer exists only while it is on screen: closing the column or losing the
// picture source removes it with its display link.
void ChoreographyPreviewPanel::rebuildPreview() {
    // The old view goes at once and the pointer is cleared, because the early return below and
    // placePreview() both rely on null meaning that there is no picture.
    delete preview_;
    preview_ = nullptr;
    const std::shared_ptr<TextureSource> source = model_->transport().previewTextureSource();
    const bool shows = model_->isVideoPreviewVisible() && source;
    // Hiding the box also gives its height back to the column.
    pictureBox_->setVisible(shows);
    if (!shows)
        return;
    SimplePlayerView::Description deck;
    deck.textureSource = source;
    deck.effectManager = model_->transport().previewEffectManager();
    deck.overlayManager = overlayManager_;
    deck.isPreview = true;
    preview_ = new PlayerStackView({deck}, true, HostClock::shared(), pictureBox_);
    preview_->setObjectName(QStringLiteral("EditorPreviewPicture"));
    // Qt does not show a child added to a parent that is already visible, so a rebuild in an open
    // column needs this call.
    preview_->show();
    placePreview();
}

// Runs on a choreography change as well as on opening and collapsing, so the first event added
// brings the overview in and removing the last one hides it.
void ChoreographyPreviewPanel::showOverviewWhileThereAreEvents() {
    const QList<ChoreographyEvent>& events = model_->document().choreography().events;
    overview_->setVisible(model_->isVideoPreviewVisible() && !events.isEmpty());
    // Where the camera's picture would be: camera events show nothing on a machine without one.
    const bool hasCameraEvents =
        std::any_of(events.cbegin(), events.cend(), [](const ChoreographyEvent& event) {
            return event.effectID == QLatin1StringView(CameraOverlayEffect::effectID);
        });
    // Without an overlay manager the camera's presence is unknown, so the note stays hidden.
    noCamera_->setVisible(model_->isVideoPreviewVisible() && hasCameraEvents && overlayManager_ &&
                          !overlayManager_->hasCamera());
}

// The picture at 16:9, as large as the column allows, inset 4 at the sides and the top.
void ChoreographyPreviewPanel::placePreview() {
    // A column 328 wide gives a picture of 320 × 180 in a box 184 high, the extra 4 being the top
    // inset. A column narrower than 8 gives width 0 instead of a negative size.
    const int pictureWidth = std::max(width() - 2 * pictureInset, 0);
    const int pictureHeight = int(pictureWidth / pictureAspect);
    pictureBox_->setFixedHeight(pictureHeight + pictureInset);
    // The box is sized even without a picture, so its height is ready when one is built.
    if (preview_)
        preview_->setGeometry(pictureInset, pictureInset, pictureWidth, pictureHeight);
}

void ChoreographyPreviewPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The size depends on the width alone, so the height set here does not set off an endless
    // round of resizes.
    placePreview();
}

void ChoreographyPreviewPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Darkens whatever lies behind the column by 40 %; the child widgets paint over it.
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.4f));
}
