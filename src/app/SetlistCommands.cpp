/*
 * Connects the load and save actions to the video player model, handing it its own audio mappings
 * and MIDI effect engine with each call.
 */
#include "app/SetlistCommands.h"

#include "playback/VideoPlayerModel.h"
#include "render/EffectManager.h"
#include "triggers/MidiEffectEngine.h"

#include <QAction>

SetlistCommands::SetlistCommands(VideoPlayerModel& videoModel,
                                 std::function<bool()> mayReplaceSetlist, QObject* parent)
    : QObject(parent) {
    loadProject_ = new QAction(tr("Load Project…"), this);
    loadProject_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // The question is put at each trigger, not here, so it may rely on objects made after this
    // one. The model is captured by reference and must outlive this object.
    connect(loadProject_, &QAction::triggered, this,
            [&videoModel, mayReplace = std::move(mayReplaceSetlist)] {
                if (mayReplace())
                    videoModel.loadProject(videoModel.audioMappings(),
                                           videoModel.midiEffectEngine());
            });
    saveProject_ = new QAction(tr("Save Project…"), this);
    saveProject_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(saveProject_, &QAction::triggered, this, [&videoModel] {
        videoModel.saveProject(videoModel.audioMappings(), videoModel.midiEffectEngine());
    });
}
