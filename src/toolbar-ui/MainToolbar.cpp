/*
 * Builds a row of controls that push user input out to the window manager, the panel layout, the
 * health server's panel and the shared command actions, and take their looks back from those
 * objects. The constructor builds the sections from left to right, then connects the change
 * signals, then runs the show methods once for the starting look. A click never repaints its own
 * button: the change goes to the manager, whose signal brings it back to a show method. The show
 * methods use the widgets without null checks, so they may run only after the build methods have
 * made them. The audio-reactive button is added by a separate call after construction.
 */
#include "toolbar-ui/MainToolbar.h"

#include "audio-reactive-ui/AudioReactivePanel.h"
#include "audio/AudioReactiveEngine.h"
#include "detail-ui/PanelLayout.h"
#include "output-ui/OutputWindowManager.h"
#include "remote-ui/HealthDashboardPanel.h"
#include "services/HealthServer.h"
#include "toolbar-ui/DashboardButtonLook.h"
#include "toolbar-ui/ToolbarState.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"
#include "ui/WidgetOpacity.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace {

// Used both as the toolbar's icon size and as the size of each tinted symbol, so plain and tinted
// symbols match.
constexpr int symbolSize = 16;

QString tintedButtonStyle(const QColor& tint, const QColor& fill) {
    return QStringLiteral("QToolButton { color: %1; background: %2; border: 1px solid %3; "
                          "border-radius: 6px; padding: 4px 8px; }")
        .arg(tint.name(QColor::HexArgb), fill.name(QColor::HexArgb),
             StageStyle::white10.name(QColor::HexArgb));
}

// A menu shown from its own toolbar button, opening at a click.
QMenu* addMenuButton(QToolBar& toolbar, const QString& title, const QString& symbol,
                     const QString& toolTip) {
    // The toolbar is the menu's parent and deletes it; adding the menu's action to the toolbar
    // would not hand over ownership.
    auto* menu = new QMenu(title, &toolbar);
    QAction* action = menu->menuAction();
    action->setIcon(SymbolIcon::icon(symbol));
    action->setToolTip(toolTip);
    toolbar.addAction(action);
    // The toolbar creates this button while adding the action, so the lookup works only after
    // addAction. The cast holds because a plain action is shown by a QToolButton.
    auto* button = static_cast<QToolButton*>(toolbar.widgetForAction(action));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A QIcon does not tell which symbol it was made from, so the name is kept on the button as a
    // property.
    button->setProperty(SymbolIcon::symbolNameProperty, symbol);
    return menu;
}

// The item counterpart of addMenuButton: icon and symbol property are set from the same name, so
// they agree. The menu owns the returned action.
QAction* addMenuItem(QMenu& menu, const QString& text, const QString& symbol) {
    QAction* action = menu.addAction(SymbolIcon::icon(symbol), text);
    action->setProperty(SymbolIcon::symbolNameProperty, symbol);
    return action;
}

} // namespace

// The window manager, the layout and the health server are kept by reference and must outlive the
// toolbar. The Commands struct is not kept; just connections to its actions remain.
MainToolbar::MainToolbar(OutputWindowManager& windowManager, PanelLayout& layout,
                         HealthServer& healthServer, Commands commands, QWidget* parent)
    : QToolBar(parent), windowManager_(windowManager), layout_(layout),
      healthServer_(healthServer) {
    // QMainWindow identifies toolbars by object name when it saves and restores its state.
    setObjectName(QStringLiteral("mainToolbar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(symbolSize, symbolSize));
    buildViewMenu();
    addSeparator();
    settingsButton_ = new QToolButton(this);
    SymbolIcon::apply(*settingsButton_, QStringLiteral("gearshape"));
    settingsButton_->setToolTip(tr("Settings"));
    connect(settingsButton_, &QToolButton::clicked, this, &MainToolbar::settingsRequested);
    addWidget(settingsButton_);
    addSeparator();
    buildSetlistMenu(commands);
    addSeparator();
    buildDashboardButton();
    addSeparator();
    buildOutputControls(commands.toggleOutput);

    // The four signals share one slot because the looks depend on several values together: going
    // live, for example, also changes the test pattern's help text. The loop compiles only while
    // the four have the same signature.
    for (const auto signal :
         {&OutputWindowManager::isOutputVisibleChanged, &OutputWindowManager::isSyphonOnlyChanged,
          &OutputWindowManager::showTestPatternChanged,
          &OutputWindowManager::isGeometryEditingChanged})
        connect(&windowManager_, signal, this, &MainToolbar::showOutputState);
    connect(&layout_, &PanelLayout::columnVisibilityChanged, this, &MainToolbar::showSidebarState);
    // The layout can also change from outside this menu, so the check mark follows its signal.
    // setChecked does not emit triggered, so the update is not sent back to the layout.
    connect(&layout_, &PanelLayout::showLogChanged, this,
            [this] { eventLog_->setChecked(layout_.showLog()); });
    connect(&layout_, &PanelLayout::showSystemMonitorChanged, this,
            [this] { systemMonitor_->setChecked(layout_.showSystemMonitor()); });
    // Change signals report later changes only, so the starting state is shown by hand. The
    // dashboard button has already done this in its build method.
    showSidebarState();
    showOutputState();
}

void MainToolbar::buildViewMenu() {
    viewMenu_ = addMenuButton(*this, tr("View"), QStringLiteral("sidebar.squares.left"),
                              tr("Show/hide panels"));
    viewMenu_->addSection(tr("Panels"));
    // Created without an icon: showSidebarState supplies it. Unlike the two items below, it is not
    // checkable, and its symbol alone shows the state.
    sidebar_ = viewMenu_->addAction(tr("Sidebar"));
    sidebar_->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    connect(sidebar_, &QAction::triggered, &layout_, &PanelLayout::toggleSidebar);

    eventLog_ = addMenuItem(*viewMenu_, tr("Event Log"), QStringLiteral("text.alignleft"));
    eventLog_->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L));
    eventLog_->setCheckable(true);
    eventLog_->setChecked(layout_.showLog());
    // triggered carries the check state after the click, so the layout receives the wanted value
    // rather than a request to flip it.
    connect(eventLog_, &QAction::triggered, &layout_, &PanelLayout::setShowLog);

    systemMonitor_ = addMenuItem(*viewMenu_, tr("System Monitor"), QStringLiteral("cpu"));
    systemMonitor_->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M));
    systemMonitor_->setCheckable(true);
    systemMonitor_->setChecked(layout_.showSystemMonitor());
    connect(systemMonitor_, &QAction::triggered, &layout_, &PanelLayout::setShowSystemMonitor);

    viewMenu_->addSeparator();
    resetLayout_ = viewMenu_->addAction(tr("Reset Layout"));
    connect(resetLayout_, &QAction::triggered, &layout_, &PanelLayout::resetLayout);
}

// The File menu's own commands, under the toolbar's names: a setlist saved here is the same
// project file, audio mappings included.
void MainToolbar::buildSetlistMenu(const Commands& commands) {
    setlistMenu_ = addMenuButton(*this, tr("Setlist"), QStringLiteral("list.bullet.rectangle"),
                                 tr("Load / save your setlist"));
    QAction* load = addMenuItem(*setlistMenu_, tr("Load Setlist…"), QStringLiteral("folder"));
    // Commands holds references, so this is the address of the application's action itself, and
    // the connection stays valid after the struct is gone.
    connect(load, &QAction::triggered, &commands.loadProject, &QAction::trigger);
    QAction* save =
        addMenuItem(*setlistMenu_, tr("Save Setlist…"), QStringLiteral("doc.badge.plus"));
    connect(save, &QAction::triggered, &commands.saveProject, &QAction::trigger);
}

// The server's panel opens under the button; the button's colour tells what the server does.
void MainToolbar::buildDashboardButton() {
    dashboardButton_ = new QToolButton(this);
    connect(dashboardButton_, &QToolButton::clicked, this,
            [this] { HealthDashboardPanel::showBelow(healthServer_, dashboardButton_); });
    // The connection covers later changes; the direct call below gives the button its first
    // symbol, tint and help text.
    connect(&healthServer_, &HealthServer::stateChanged, this, &MainToolbar::showDashboardState);
    addWidget(dashboardButton_);
    showDashboardState();
}

// Go Live, Esc and T are the Playback menu's shortcuts; the buttons name them in their help.
void MainToolbar::buildOutputControls(QAction& toggleOutput) {
    // Title, symbol and colours are left empty here and filled by showOutputState at the end of
    // the constructor.
    outputButton_ = new QToolButton(this);
    outputButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    outputButton_->setToolTip(tr("Toggle fullscreen output window (Ctrl+L)"));
    // Only the weight changes; the font keeps its size.
    QFont large = outputButton_->font();
    large.setBold(true);
    outputButton_->setFont(large);
    // The click runs the shared action and leaves the button as it is. Its title changes once the
    // window manager reports the new output state.
    connect(outputButton_, &QToolButton::clicked, &toggleOutput, &QAction::trigger);
    addWidget(outputButton_);

    testPatternButton_ = new QToolButton(this);
    // Starts fully opaque. If the output is not live, the first showOutputState animates it down
    // to 0.55.
    testPatternOpacity_ = new WidgetOpacity(*testPatternButton_, 1.0);
    // The current value is read at the click, so the button flips the real state even when the
    // pattern was switched elsewhere.
    connect(testPatternButton_, &QToolButton::clicked, this,
            [this] { windowManager_.setShowTestPattern(!windowManager_.showTestPattern()); });
    addWidget(testPatternButton_);

    // An action rather than a button made by hand, because it carries a shortcut and a check mark.
    // It has no WidgetOpacity, so it does not take part in the fade of its two neighbours.
    projectionMapping_ = addAction(
        SymbolIcon::tintedIcon(QStringLiteral("perspective"), StageStyle::accent, symbolSize),
        QString());
    projectionMapping_->setProperty(SymbolIcon::symbolNameProperty, QStringLiteral("perspective"));
    projectionMapping_->setToolTip(tr("Toggle Projection Mapping Mode (Ctrl+Shift+G)"));
    projectionMapping_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    projectionMapping_->setCheckable(true);
    connect(projectionMapping_, &QAction::triggered, &windowManager_,
            &OutputWindowManager::setIsGeometryEditing);

    blackoutButton_ = new QToolButton(this);
    blackoutOpacity_ = new WidgetOpacity(*blackoutButton_, 1.0);
    blackoutButton_->setText(tr("Blackout"));
    // Nothing is blacked out here; the signal leaves the decision to the owner.
    connect(blackoutButton_, &QToolButton::clicked, this, &MainToolbar::blackoutRequested);
    addWidget(blackoutButton_);
}

// One button answers for both, since showOutputState sends the two to the same target together.
// During the animation the value lies between the old and the new target.
double MainToolbar::outputControlOpacity() const {
    return blackoutOpacity_->opacity();
}

void MainToolbar::showSidebarState() {
    // Only the state with all columns visible counts as shown; every other visibility gives the
    // second symbol.
    const bool isShown = layout_.columnVisibility() == PanelLayout::ColumnVisibility::all;
    const QString symbol =
        isShown ? QStringLiteral("sidebar.left") : QStringLiteral("sidebar.right");
    sidebar_->setIcon(SymbolIcon::icon(symbol));
    sidebar_->setProperty(SymbolIcon::symbolNameProperty, symbol);
}

// Symbol, button style and help text come from one look, so the colour and the explanation cannot
// disagree.
void MainToolbar::showDashboardState() {
    const auto look = DashboardButtonLook::from(healthServer_.state());
    SymbolIcon::applyTinted(*dashboardButton_, QStringLiteral("qrcode"), look.tint, symbolSize);
    dashboardButton_->setToolTip(look.toolTip);
    dashboardButton_->setStyleSheet(tintedButtonStyle(look.tint, Qt::transparent));
}

// Reads the whole output state afresh and sets each control from it, so it can run after any of
// the four signals, in any order and repeatedly.
void MainToolbar::showOutputState() {
    const bool isLive = windowManager_.isOutputVisible();
    const bool showsPattern = windowManager_.showTestPattern();
    const auto state = ToolbarState::from(isLive, windowManager_.isSyphonOnly(), showsPattern);

    outputButton_->setText(state.outputTitle);
    SymbolIcon::applyTinted(*outputButton_, state.outputSymbol, Qt::white, symbolSize);
    // Works on a copy of the tint; at 0.85 the toolbar's background shows through slightly behind
    // the white title and symbol.
    QColor outputFill = state.outputTint;
    outputFill.setAlphaF(0.85f);
    outputButton_->setStyleSheet(tintedButtonStyle(Qt::white, outputFill));

    testPatternButton_->setEnabled(state.areOutputControlsEnabled);
    testPatternButton_->setToolTip(state.testPatternToolTip);
    SymbolIcon::applyTinted(*testPatternButton_, QStringLiteral("checkerboard.rectangle"),
                            state.testPatternColor, symbolSize);
    testPatternButton_->setStyleSheet(
        tintedButtonStyle(state.testPatternColor, state.testPatternFill));

    // While disabled, the action's shortcut does nothing either. The check mark follows the
    // manager, and setting it does not call setIsGeometryEditing again, as that is connected to
    // triggered.
    projectionMapping_->setEnabled(state.areOutputControlsEnabled);
    projectionMapping_->setChecked(windowManager_.isGeometryEditing());

    blackoutButton_->setEnabled(state.areOutputControlsEnabled);
    blackoutButton_->setToolTip(state.blackoutToolTip);
    SymbolIcon::applyTinted(*blackoutButton_, state.blackoutSymbol, state.blackoutTint, symbolSize);
    blackoutButton_->setStyleSheet(tintedButtonStyle(state.blackoutTint, Qt::transparent));

    // Both buttons get the same target and duration, which outputControlOpacity relies on.
    for (WidgetOpacity* opacity : {testPatternOpacity_, blackoutOpacity_})
        opacity->animateTo(state.outputControlOpacity, StageStyle::quick());
}

// The button lands to the right of Blackout, at the end of the toolbar as it then stands. The
// engine and the effects are captured by reference and must outlive it. Call this once: the
// handlers look up the member when they run, so they act on the button made last.
void MainToolbar::addAudioReactiveButton(AudioReactiveEngine& engine, EffectManager& effects) {
    audioReactiveButton_ = new QToolButton(this);
    audioReactiveButton_->setToolTip(QStringLiteral("Audio Reactive Mode"));
    addWidget(audioReactiveButton_);
    const auto showCapture = [this, &engine] {
        SymbolIcon::applyTinted(*audioReactiveButton_,
                                engine.isActive() ? QStringLiteral("waveform.circle.fill")
                                                  : QStringLiteral("waveform.circle"),
                                engine.isActive() ? StageStyle::green : StageStyle::white55,
                                symbolSize);
    };
    // The button is the connection's context, so repainting stops when it is deleted.
    connect(&engine, &AudioReactiveEngine::isActiveChanged, audioReactiveButton_, showCapture);
    showCapture();
    connect(audioReactiveButton_, &QToolButton::clicked, this, [this, &engine, &effects] {
        AudioReactivePanel::showBelow(engine, effects, audioReactiveButton_);
    });
}
