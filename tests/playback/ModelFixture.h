#pragma once

#include "platform/UserDefaults.h"
#include "playback/VideoPlayerModel.h"
#include "support/ProjectLoading.h"
#include "support/ScriptedFileDialogs.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A model over its own settings file in a temporary folder, with scripted file dialogs.
class ModelFixture : public ::testing::Test {
protected:
    ModelFixture() {
        auto scripted = std::make_unique<ScriptedFileDialogs>();
        dialogs = scripted.get();
        model_->setFileDialogs(std::move(scripted));
    }

    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("settings/defaults.json"))};
    ScriptedFileDialogs* dialogs = nullptr;
    // The managers the model works with; none unless a test names one.
    PlaybackLinks links;

    VideoPlayerModel& model() { return *model_; }

    // A file in the temporary folder.
    QUrl makeFile(const QString& name, const QByteArray& bytes = QByteArray("video")) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
        return QUrl::fromLocalFile(path);
    }

    // Loads the project the panel answers with, and waits until it is in place or refused.
    void loadProject(AudioMappingList* audioEngine, MidiEffectLists* midiEffectEngine) {
        model().loadProject(audioEngine, midiEffectEngine);
        waitForProjectLoad(model().project());
    }

    const Song& song(qsizetype index) { return model().setlist().songs().at(index); }

    QStringList logMessages() {
        QStringList messages;
        for (const LogEntry& entry : model().eventLog().logHistory())
            messages.append(entry.message);
        return messages;
    }

private:
    std::unique_ptr<VideoPlayerModel> model_ = std::make_unique<VideoPlayerModel>(
        defaults, VideoPlayerModel::Platform(), VideoPlayerModel::Shared{.links = &links});
};
