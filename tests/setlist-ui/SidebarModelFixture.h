#pragma once

#include "platform/UserDefaults.h"
#include "playback/VideoPlayerModel.h"
#include "support/ScriptedFileDialogs.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A video player model over a settings file in a temporary folder, with scripted file dialogs,
// and helpers that fill its setlist with generator songs named by one letter.
class SidebarModelFixture : public ::testing::Test {
protected:
    SidebarModelFixture() {
        auto scripted = std::make_unique<ScriptedFileDialogs>();
        dialogs = scripted.get();
        model.setFileDialogs(std::move(scripted));
    }

    // One song per letter, on the notes 0, 1, 2, …
    void setSongs(const QString& letters) {
        QList<Song> songs;
        for (const QChar letter : letters) {
            Song song;
            song.name = letter;
            song.note = int(songs.size());
            song.generatorType = GeneratorType::plasma;
            songs.append(song);
        }
        model.setlist().setSongs(songs);
    }
    QUuid idOf(QChar letter) const {
        for (const Song& song : model.setlist().songs())
            if (song.name == letter)
                return song.id;
        return {};
    }
    QSet<QUuid> idsOf(const QString& letters) const {
        QSet<QUuid> ids;
        for (const QChar letter : letters)
            ids.insert(idOf(letter));
        return ids;
    }
    QString names() const {
        QString names;
        for (const Song& song : model.setlist().songs())
            names += song.name;
        return names;
    }
    // A video file of that name in the temporary folder.
    QUrl makeVideo(const QString& name) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("video");
        return QUrl::fromLocalFile(file.fileName());
    }
    QStringList logMessages() const {
        QStringList messages;
        for (const LogEntry& entry : model.eventLog().logHistory())
            messages.prepend(entry.message); // oldest first
        return messages;
    }

    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("settings/defaults.json"))};
    VideoPlayerModel model{defaults};
    ScriptedFileDialogs* dialogs = nullptr;
};
