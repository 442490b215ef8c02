/*
 * Builds the sidebar's column of cards from the managers it is given and connects them. The
 * constructor first makes the shared objects without widgets (selection, commands, menus, form,
 * table model), then the cards that refer to them. Requests from the toolbar, the table and the
 * Quick Add form are passed on as the sidebar's own signals. The output line and the access banner
 * are rebuilt from current state by their refresh functions, which run once while building and
 * again on change signals. Dropped files and learned notes both end up in the Quick Add form.
 */
#include "setlist-ui/SidebarView.h"

#include "effects-ui/EffectRackView.h"
#include "effects-ui/MidiEffectManagerView.h"
#include "output-ui/OutputWindowManager.h"
#include "platform/FileDialogs.h"
#include "platform/HostClock.h"
#include "playback/VideoPlayerModel.h"
#include "render/EffectManager.h"
#include "setlist-ui/FxRackDisclosure.h"
#include "setlist-ui/HeaderIcon.h"
#include "setlist-ui/LiveGlowOverlay.h"
#include "setlist-ui/OutputDescription.h"
#include "setlist-ui/QuickAddForm.h"
#include "setlist-ui/QuickAddView.h"
#include "setlist-ui/SetlistEditCommands.h"
#include "setlist-ui/SetlistMenus.h"
#include "setlist-ui/SetlistSelection.h"
#include "setlist-ui/SetlistTableModel.h"
#include "setlist-ui/SetlistTableView.h"
#include "setlist-ui/SetlistToolbar.h"
#include "setlist-ui/VideoFiles.h"
#include "status-ui/StatusPanel.h"
#include "triggers/ChoreographyEngine.h"
#include "triggers/MidiEffectEngine.h"
#include "triggers/TriggerRouter.h"
#include "ui/CardBox.h"
#include "ui/StageStyle.h"
#include "ui/SymbolView.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int midiActivityDotSide = 7;
constexpr int bannerSymbolSize = 16;

CardBox* card(const QString& title, const QString& symbol, QWidget* content, QWidget* parent) {
    auto* box = new CardBox(title, symbol, parent);
    box->setContent(content);
    return box;
}

// Adding the widgets to the layout makes them children of the new stack, so the parent they were
// created with is only provisional.
QWidget* stacked(QWidget* first, QWidget* second, QWidget* parent) {
    auto* stack = new QWidget(parent);
    auto* layout = new QVBoxLayout(stack);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(first);
    layout->addWidget(second);
    return stack;
}

} // namespace

// The initializers run in the order the members are declared, and later ones use earlier ones: the
// commands need the selection, and the form and table model need the commands. Reordering the
// declarations would hand out null objects. The file dialogs are moved out of the managers here,
// so from this point only the member may be used.
SidebarView::SidebarView(Managers managers, QWidget* parent)
    : QScrollArea(parent), videoModel_(managers.videoModel), midiManager_(managers.midiManager),
      router_(managers.router), windowManager_(managers.windowManager),
      fileDialogs_(std::move(managers.fileDialogs)),
      selection_(std::make_unique<SetlistSelection>()),
      commands_(
          std::make_unique<SetlistEditCommands>(videoModel_, *selection_, managers.undoStack)),
      menus_(
          std::make_unique<SetlistMenus>(managers.customShaderManager, managers.isfShaderManager)),
      quickAddForm_(std::make_unique<QuickAddForm>(videoModel_.setlist(), videoModel_.editor(),
                                                   *commands_, videoModel_.eventLog(),
                                                   *fileDialogs_)),
      tableModel_(std::make_unique<SetlistTableModel>(videoModel_.setlist(), videoModel_.settings(),
                                                      *commands_, videoModel_.editor())) {
    setMinimumWidth(minimumWidth);
    setMaximumWidth(maximumWidth);
    setWidgetResizable(true);
    setFrameShape(NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true); // drags over the cards reach the area through it

    // The cards below are created with the sidebar as parent and become children of the column
    // when the layout takes them.
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(12);
    layout->addWidget(header());
    statusCard_ = makeStatusCard(managers.syphonManager);
    layout->addWidget(statusCard_);
    layout->addWidget(quickAddCard());
    layout->addWidget(setlistCard());
    layout->addWidget(makeAccessBanner());
    layout->addWidget(makeMidiEffectsCard(managers.midiEffectEngine, managers.effectManager));
    layout->addWidget(makeFxRack(managers));
    layout->addStretch(1);
    layout->addSpacing(20);
    // The glow refers to the status card, so the card has to be made first.
    liveGlow_ = new LiveGlowOverlay(*statusCard_, windowManager_);
    // The column gets its layout and cards before it is handed to the scroll area. setWidget()
    // also switches on the widget's background filling, so the call that turns it off for the
    // column has to come afterwards.
    setWidget(column);
    viewport()->setAutoFillBackground(false);
    column->setAutoFillBackground(false);

    connect(&router_, &TriggerRouter::lastLearnedNoteChanged, this, &SidebarView::takeLearnedNote);
}

// Defined here, where the types held by the unique pointers are complete; the header only declares
// them. These members are destroyed before the base class deletes the child widgets, so the
// destructors of the toolbar, table and cards must not use them.
SidebarView::~SidebarView() = default;

// Only the width is fixed by the sidebar; the height stays the scroll area's own.
QSize SidebarView::sizeHint() const {
    return {idealWidth, QScrollArea::sizeHint().height()};
}

QWidget* SidebarView::header() {
    auto* header = new QWidget(this);
    auto* layout = new QHBoxLayout(header);
    // The icon's glow takes its reach out of the margins around the icon.
    const int reach = HeaderIcon::reach;
    // With a reach of 5, the left margin is 3, the top 7, and the bottom is held at 0 instead of
    // -1.
    layout->setContentsMargins(8 - reach, 12 - reach, 8, std::max(0, 4 - reach));
    layout->setSpacing(10);
    auto* icon = new HeaderIcon(QApplication::windowIcon(), header);
    QFont titleFont = StageStyle::monospacedFont(20, QFont::Bold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    QColor title = Qt::white;
    title.setAlphaF(0.9f);
    QColor live = Qt::white;
    live.setAlphaF(0.55f);
    layout->addWidget(icon);
    // The layout's spacing would start at the edge of the glow; the negative spacer takes the
    // reach back, so the gap to the title counts from the icon itself.
    layout->addSpacing(-reach);
    layout->addWidget(StageStyle::label(QStringLiteral("CORVANEL"), titleFont, title, header), 0,
                      Qt::AlignBaseline);
    // The layout already puts 10 between the two labels. The spacer adds 3 - 10 = -7, which leaves
    // a gap of 3.
    layout->addSpacing(3 - layout->spacing());
    layout->addWidget(StageStyle::label(tr("Live"), StageStyle::systemFont(20), live, header), 0,
                      Qt::AlignBaseline);
    layout->addStretch(1);
    return header;
}

CardBox* SidebarView::makeStatusCard(SyphonOutputManager& syphonManager) {
    // The panel has to exist before refreshOutputLine() is called below, because that function
    // writes to it.
    statusPanel_ = new StatusPanel(videoModel_, windowManager_, syphonManager, this);
    connect(&windowManager_, &OutputWindowManager::isSyphonOnlyChanged, this,
            &SidebarView::refreshOutputLine);
    connect(&windowManager_, &OutputWindowManager::selectedScreenIndexChanged, this,
            &SidebarView::refreshOutputLine);
    // The text is built from the selected index and the list of screens, so it can change when a
    // screen comes or goes even if the index stays the same.
    connect(qApp, &QGuiApplication::screenAdded, this, &SidebarView::refreshOutputLine);
    connect(qApp, &QGuiApplication::screenRemoved, this, &SidebarView::refreshOutputLine);
    refreshOutputLine();
    return card(tr("Status"), QStringLiteral("dot.radiowaves.left.and.right"), statusPanel_, this);
}

QWidget* SidebarView::quickAddCard() {
    quickAddView_ = new QuickAddView(*quickAddForm_, videoModel_.editor(), *menus_, midiManager_,
                                     router_, this);
    return card(tr("Quick Add"), QStringLiteral("wand.and.stars"), quickAddView_, this);
}

QWidget* SidebarView::setlistCard() {
    toolbar_ = new SetlistToolbar(videoModel_, *selection_, *commands_, this);
    table_ = new SetlistTableView(videoModel_, *tableModel_, *selection_, *commands_, *menus_,
                                  *fileDialogs_, this);
    // Typing in the toolbar filters the model, not the table, and the table shows the rows that
    // remain.
    connect(toolbar_, &SetlistToolbar::searchTextChanged, tableModel_.get(),
            &SetlistTableModel::setSearchText);
    connect(toolbar_, &SetlistToolbar::songEditorRequested, this,
            &SidebarView::songEditorRequested);
    connect(table_, &SetlistTableView::songEditorRequested, this,
            &SidebarView::songEditorRequested);
    connect(table_, &SetlistTableView::videosAdded, this, &SidebarView::videosAdded);
    // Videos added by the form and a video chosen in the table leave through the same signal, so
    // listeners need only one connection.
    connect(quickAddForm_.get(), &QuickAddForm::videosAdded, this, &SidebarView::videosAdded);
    return card(tr("Setlist"), QStringLiteral("list.bullet.rectangle"),
                stacked(toolbar_, table_, this), this);
}

QWidget* SidebarView::makeMidiEffectsCard(MidiEffectEngine& engine, EffectManager& effects) {
    midiEffectsCard_ = new CardBox(tr("MIDI Effects"), QStringLiteral("bolt.fill"), this);
    midiEffectManagerMaker_ = [&engine, &effects] {
        return new MidiEffectManagerView(engine, effects);
    };
    auto* dot = new QWidget;
    dot->setFixedSize(midiActivityDotSide, midiActivityDotSide);
    dot->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 3px;").arg(StageStyle::softRed.name()));
    midiEffectsCard_->setTrailing(dot);
    const auto showActivity = [dot, &engine] {
        dot->setVisible(!engine.activeEffectIDs().isEmpty());
    };
    // The dot is the context of the connection, so the lambda's pointer to it is not used once it
    // is deleted.
    connect(&engine, &MidiEffectEngine::activeEffectIDsChanged, dot, showActivity);
    // The engine signals only changes, so the first state is set by hand.
    showActivity();
    return midiEffectsCard_;
}

void SidebarView::makeMidiEffectManager() {
    if (midiEffectManagerMaker_)
        midiEffectsCard_->setContent(std::exchange(midiEffectManagerMaker_, nullptr)());
}

QWidget* SidebarView::makeFxRack(const Managers& managers) {
    fxRack_ = new FxRackDisclosure(managers.defaults, this);
    // The content is made later, when the parameter holding the managers is gone. The captures
    // bind to the manager objects themselves, not to that parameter, so it is enough that those
    // objects outlive the rack.
    fxRack_->setContentMaker([this, &effects = managers.effectManager,
                              &overlays = managers.overlayManager, &defaults = managers.defaults,
                              &choreography = managers.choreographyEngine] {
        effectRack_ = new EffectRackView(effects, overlays, defaults, HostClock::shared());
        const auto showAutomated = [rack = effectRack_, &choreography] {
            rack->setAutomatedEffectIDs(choreography.automatedEffectIDs());
        };
        // The rack is the context, so updates stop when it is deleted.
        connect(&choreography, &ChoreographyEngine::automatedEffectIDsChanged, effectRack_,
                showAutomated);
        // A choreography may already be driving effects when the rack is made, and no signal would
        // report those.
        showAutomated();
        return effectRack_;
    });
    return fxRack_;
}

QWidget* SidebarView::makeAccessBanner() {
    banner_ = new QWidget(this);
    // The style sheet selects by this name, so the background and rounded corners apply to the
    // banner only and not to the label and button inside it.
    banner_->setObjectName(QStringLiteral("accessBanner"));
    banner_->setStyleSheet(QStringLiteral("#accessBanner { background: rgba(89, 138, 199, 26); "
                                          "border-radius: 6px; }"));
    auto* layout = new QHBoxLayout(banner_);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    auto* warning = new SymbolView(QStringLiteral("exclamationmark.triangle.fill"),
                                   bannerSymbolSize, StageStyle::orange, banner_);
    bannerText_ =
        StageStyle::label({}, StageStyle::captionFont(), StageStyle::secondaryText, banner_);
    auto* grant = new QPushButton(tr("Grant Access…"), banner_);
    layout->addWidget(warning);
    layout->addWidget(bannerText_);
    layout->addStretch(1);
    layout->addWidget(grant);
    connect(grant, &QPushButton::clicked, &videoModel_.access(),
            &VideoAccess::reauthorizeVideoAccess);
    connect(&videoModel_.access(), &VideoAccess::songsNeedingReauthorizationChanged, this,
            &SidebarView::refreshBanner);
    // Sets the first text and hides the banner when there is nothing to grant; it needs both the
    // banner and its label to exist.
    refreshBanner();
    return banner_;
}

void SidebarView::refreshOutputLine() {
    statusPanel_->setSubtitle(OutputDescription::text(windowManager_.isSyphonOnly(),
                                                      windowManager_.selectedScreenIndex(),
                                                      OutputDescription::currentScreens()));
}

void SidebarView::refreshBanner() {
    // A count of 3 reads "3 video(s) need file access"; a count of 0 hides the banner.
    const qint64 count = videoModel_.access().songsNeedingReauthorization();
    bannerText_->setText(tr("%1 video(s) need file access").arg(count));
    banner_->setVisible(count >= 1);
}

void SidebarView::takeLearnedNote() {
    // Clearing the note below is itself a change of the value this function listens to. If that
    // calls it again, there is no note and it ends here, so a learned note reaches the form once.
    if (const auto note = router_.lastLearnedNote()) {
        quickAddForm_->takeLearnedNote(*note);
        router_.setLastLearnedNote(std::nullopt);
    }
}

// Only a drag that brings at least one local video file to a setlist that takes edits is taken.
void SidebarView::dragEnterEvent(QDragEnterEvent* event) {
    // A drag without files has an empty list, for which any_of is false, so it is ignored.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (videoModel_.editor().takesEdits() &&
        std::any_of(urls.cbegin(), urls.cend(), VideoFiles::isVideoFile))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SidebarView::dropEvent(QDropEvent* event) {
    // The list is passed on whole: a drag of one video and two pictures is accepted for the video,
    // and all three URLs reach the form.
    quickAddForm_->addDroppedVideos(event->mimeData()->urls());
    event->acceptProposedAction();
}
