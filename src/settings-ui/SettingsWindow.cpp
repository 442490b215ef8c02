/*
 * Builds the settings window as a stack of layers: backdrop, rounded surface, padding, then the
 * tab widget. The constructor takes the file dialogs out of the managers it is given and lends
 * them to the General, Stage and Shaders tabs; the Shortcuts and About tabs need nothing. After
 * construction the window is reached through present(), which serves both the first opening and
 * later calls.
 */
#include "settings-ui/SettingsWindow.h"

#include "platform/FileDialogs.h"
#include "playback/VideoPlayerModel.h"
#include "settings-ui/AboutTab.h"
#include "settings-ui/ShadersSettingsTab.h"
#include "settings-ui/ShortcutsTab.h"
#include "settings-ui/StageAppearanceTab.h"
#include "ui/StageBackground.h"
#include "ui/StageSurface.h"
#include "ui/SymbolIcon.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int surfaceRadius = 18;
constexpr int windowPadding = 16;

} // namespace

// The members are initialized in the order the header declares them, so dialogs_ is set before
// general_ and stage_ borrow *dialogs_; moving its declaration below theirs would hand them an
// empty pointer. Only managers.dialogs is moved from, so the other managers stay usable in the
// body.
SettingsWindow::SettingsWindow(Managers managers, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(std::move(managers.dialogs)), tabs_(new QTabWidget),
      general_(new GeneralSettingsTab(managers.general, *dialogs_,
                                      OptimizedStorageServices::desktop(*dialogs_, this))),
      stage_(new StageAppearanceTab(managers.general.videoModel.stage(),
                                    managers.general.videoModel.settings(), managers.defaults,
                                    *dialogs_)) {
    setObjectName(QStringLiteral("CorvanelSettingsWindow_v2"));
    setWindowTitle(tr("Settings"));
    setFixedSize(fixedSize);

    addTab(general_, tr("General"), QStringLiteral("gearshape"));
    addTab(stage_, tr("Stage"), QStringLiteral("theatermasks"));
    addTab(new ShadersSettingsTab(managers.customShaders, managers.isfShaders,
                                  ShaderTabServices::desktop(*dialogs_, this)),
           tr("Shaders"), QStringLiteral("sparkles"));
    addTab(new ShortcutsTab, tr("Shortcuts"), QStringLiteral("keyboard"));
    addTab(new AboutTab, tr("About"), QStringLiteral("info.circle"));

    // The padding is applied twice, inside the surface here and around it below, and together
    // takes 4 × 16 = 64 of the window's 600 pixels of width.
    auto* tabArea = new QWidget;
    auto* tabPadding = new QVBoxLayout(tabArea);
    tabPadding->setContentsMargins(windowPadding, windowPadding, windowPadding, windowPadding);
    tabPadding->addWidget(tabs_);
    auto* background = new StageBackground(this);
    auto* backgroundLayout = new QVBoxLayout(background);
    backgroundLayout->setContentsMargins(windowPadding, windowPadding, windowPadding,
                                         windowPadding);
    backgroundLayout->addWidget(new StageSurface(surfaceRadius, 0, tabArea));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(background);
}

// Defined here, where FileDialogs is a complete type, because the unique_ptr must be able to
// delete it; the header only declares the class.
SettingsWindow::~SettingsWindow() = default;

void SettingsWindow::present() {
    show();
    // Clears just the minimized flag, so a window brought back from the taskbar keeps its other
    // state flags.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void SettingsWindow::addTab(QWidget* tab, const QString& title, const QString& symbol) {
    const int index = tabs_->addTab(tab, SymbolIcon::icon(symbol), title);
    // An icon cannot tell which symbol it was made from, so the symbol's name is kept as the tab's
    // data, under the index addTab returned.
    tabs_->tabBar()->setTabData(index, symbol);
}
