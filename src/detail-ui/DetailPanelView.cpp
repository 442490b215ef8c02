/*
 * Builds the right-hand column and rearranges its lower area as panels are switched on and off.
 * The preview and the two cards are made once, in the constructor; showPanels alone decides where
 * the cards sit, at construction and whenever the layout changes which of them show. Each
 * divider's ratio travels both ways: a drag is stored in PanelLayout, and a change there is set on
 * the split. The cards outlive every arrangement, so they must leave the old one before it is
 * deleted.
 */
#include "detail-ui/DetailPanelView.h"

#include "detail-ui/EventLogView.h"
#include "detail-ui/PanelLayout.h"
#include "detail-ui/PanelStateIndicator.h"
#include "detail-ui/PreviewView.h"
#include "monitor-ui/SystemMonitorView.h"
#include "playback/VideoPlayerModel.h"
#include "ui/CardBox.h"
#include "ui/EmptyPanelsPlaceholder.h"
#include "ui/ResizableSplitView.h"
#include "ui/StageStyle.h"
#include "ui/WidgetOpacity.h"

#include <QVBoxLayout>

namespace {

constexpr int cardInset = 6;
constexpr int previewMinimumHeight = 340;
constexpr double previewMinRatio = 0.4, previewMaxRatio = 0.85;
// The event log's share of the width; the System card beside it thus keeps between 20 and 70
// percent.
constexpr double logMinRatio = 0.3, logMaxRatio = 0.8;

} // namespace

DetailPanelView::DetailPanelView(VideoPlayerModel& videoModel, OutputWindowManager& windowManager,
                                 std::shared_ptr<EffectManager> effectManager, PanelLayout& layout,
                                 QWidget* parent)
    : QWidget(parent), layout_(layout) {
    auto* previewCard = new CardBox(tr("Preview"), QStringLiteral("play.rectangle"));
    preview_ = new PreviewView(videoModel, windowManager, std::move(effectManager));
    preview_->setMinimumHeight(previewMinimumHeight);
    previewCard->setContent(preview_);
    auto* previewSlot = new QWidget;
    auto* previewInset = new QVBoxLayout(previewSlot);
    // No inset on the edge facing the divider; the panels area below leaves out its top one in the
    // same way.
    previewInset->setContentsMargins(cardInset, cardInset, cardInset, 0);
    previewInset->addWidget(previewCard);

    // Both cards start as children of this view, which owns them while they have no place in the
    // lower area.
    logCard_ = new CardBox(tr("Event Log"), QStringLiteral("text.alignleft"), this);
    eventLog_ = new EventLogView(videoModel.eventLog());
    logCard_->setContent(eventLog_);
    systemCard_ = new CardBox(tr("System"), QStringLiteral("cpu"), this);
    systemCard_->setContent(new SystemMonitorView);

    panelsArea_ = new QWidget;
    panelsOpacity_ = new WidgetOpacity(*panelsArea_, 1.0);
    auto* panelsInset = new QVBoxLayout(panelsArea_);
    panelsInset->setContentsMargins(cardInset, 0, cardInset, cardInset);
    panelsInset->setSpacing(0);

    columnSplit_ = new ResizableSplitView(layout_.previewHeightRatio(), previewMinRatio,
                                          previewMaxRatio, true, previewSlot, panelsArea_, this);
    connect(columnSplit_, &ResizableSplitView::ratioChanged, &layout_,
            &PanelLayout::setPreviewHeightRatio);
    // With the connection above this forms a loop between split and layout, so one side has to
    // stay silent when it is given the ratio it already has.
    connect(&layout_, &PanelLayout::previewHeightRatioChanged, this,
            [this] { columnSplit_->setRatio(layout_.previewHeightRatio()); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(columnSplit_);

    connect(&layout_, &PanelLayout::showLogChanged, this, &DetailPanelView::showPanels);
    connect(&layout_, &PanelLayout::showSystemMonitorChanged, this, &DetailPanelView::showPanels);
    connect(&layout_, &PanelLayout::logMonitorSplitRatioChanged, this, [this] {
        // The split exists only while both cards show. A ratio changed at another time is read
        // from the layout when the next split is made.
        if (panelSplit_)
            panelSplit_->setRatio(layout_.logMonitorSplitRatio());
    });
    showPanels();
}

double DetailPanelView::panelsOpacity() const {
    return panelsOpacity_->opacity();
}

// Made afresh for each choice: the cards move into the new arrangement, the old one goes, and the
// new one fades in.
void DetailPanelView::showPanels() {
    const bool showLog = layout_.showLog();
    const bool showMonitor = layout_.showSystemMonitor();
    QLayout* area = panelsArea_->layout();
    // This has to precede the deletes: a widget destroys its children, so a card left in the old
    // split would go with it. The new parent also takes a lone card out of the area's layout.
    for (CardBox* card : {logCard_, systemCard_}) {
        card->hide();
        card->setParent(this);
        card->setTrailing(nullptr);
    }
    // Deleting null does nothing, and the QPointers clear themselves, so the accessors return null
    // for whatever is not built again below.
    delete panelSplit_;
    delete placeholder_;

    if (showLog && showMonitor) {
        panelSplit_ = new ResizableSplitView(layout_.logMonitorSplitRatio(), logMinRatio,
                                             logMaxRatio, false, logCard_, systemCard_);
        connect(panelSplit_, &ResizableSplitView::ratioChanged, &layout_,
                &PanelLayout::setLogMonitorSplitRatio);
        area->addWidget(panelSplit_);
        // The explicit hide above outlasts the showing of a parent, so each card needs its own
        // show.
        logCard_->show();
        systemCard_->show();
        panelSplit_->show();
    } else if (showLog || showMonitor) {
        CardBox* card = showLog ? logCard_ : systemCard_;
        // Marks the lone card as full width; the loop above removes the mark at the next change.
        card->setTrailing(new PanelStateIndicator(PanelStateIndicator::State::fullWidth));
        card->setParent(panelsArea_);
        area->addWidget(card);
        card->show();
    } else {
        placeholder_ = new EmptyPanelsPlaceholder;
        area->addWidget(placeholder_);
        placeholder_->show();
    }
    panelsOpacity_->setOpacity(0);
    panelsOpacity_->animateTo(1, StageStyle::spring());
}
