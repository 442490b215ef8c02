#include "app/MenuCommands.h"

#include "ui/QtFileDialogs.h"

#include <QAction>
#include <QMenuBar>

// The confirmation asks through the Save Project command, so it is made after the setlist
// commands; their loading, and the bundle import, reach it only when triggered.
MenuCommands::MenuCommands(std::function<void()> openMainWindow, DialogHost host,
                           VideoPlayerModel& videoModel, OutputWindowManager& windowManager,
                           ProjectBundleManager& bundleManager, QObject* parent)
    : QObject(parent), appInfo_(host), edit_(videoModel.editor()),
      setlist_(videoModel, [this] { return confirmation_.mayReplaceSetlist(tr("Load Project")); }),
      bundle_(bundleManager, videoModel, std::make_shared<QtFileDialogs>(host), host,
              [this] { return confirmation_.mayReplaceSetlist(tr("Import Bundle")); }),
      playback_(windowManager), window_(std::move(openMainWindow)),
      confirmation_(videoModel, windowManager, *setlist_.saveProject(), host) {
    // Closing the main window leaves the show running, so quitting is a command of its own; it
    // asks first when the setlist is not saved or the output is live.
    quit_ = new QAction(tr("Quit"), this);
    quit_->setShortcut(QKeySequence::Quit);
    quit_->setMenuRole(QAction::QuitRole);
    connect(quit_, &QAction::triggered, &confirmation_, &WorkConfirmation::requestQuit,
            Qt::QueuedConnection);
}

void MenuCommands::populate(QMenuBar* menuBar) {
    QMenu* file = menuBar->addMenu(tr("&File"));
    file->addAction(setlist_.loadProject());
    file->addSeparator();
    file->addAction(bundle_.exportBundle());
    file->addAction(bundle_.importBundle());
    file->addSeparator();
    file->addAction(setlist_.saveProject());
    file->addSeparator();
    file->addAction(quit_);

    QMenu* edit = menuBar->addMenu(tr("&Edit"));
    edit->addAction(edit_.undo());
    edit->addAction(edit_.redo());
    connect(edit, &QMenu::aboutToShow, &edit_, &EditMenuCommands::refresh);
    edit->addSeparator();
    edit->addAction(appInfo_.settings());

    QMenu* playback = menuBar->addMenu(tr("Playback"));
    playback->addAction(playback_.toggleOutput());
    playback->addAction(playback_.blackout());
    playback->addAction(playback_.testPattern());

    QMenu* tools = menuBar->addMenu(tr("Tools"));
    tools->addAction(tools_.projectorLatency());

    QMenu* window = menuBar->addMenu(tr("&Window"));
    window->addAction(window_.showMainWindow());
    window->addSeparator();

    QMenu* help = menuBar->addMenu(tr("&Help"));
    help->addAction(appInfo_.about());
}

QList<QAction*> MenuCommands::actions() const {
    return {setlist_.loadProject(),
            setlist_.saveProject(),
            bundle_.exportBundle(),
            bundle_.importBundle(),
            quit_,
            edit_.undo(),
            edit_.redo(),
            appInfo_.settings(),
            playback_.toggleOutput(),
            playback_.blackout(),
            playback_.testPattern(),
            tools_.projectorLatency(),
            window_.showMainWindow()};
}

void MenuCommands::addShortcutsTo(QWidget* window) const {
    window->addActions(actions());
}
