#pragma once

#include "services/RemoteControl.h"

#include <QList>
#include <QMap>

// Records what the routes asked for; songs are a map note → stored name.
class FakeRemoteControl : public RemoteControl {
public:
    QList<qint64> triggered;
    QList<qint64> armed;
    int stops = 0;
    bool hasOutput = true;
    bool isMuted = false;
    bool isLive = false;
    QMap<qint64, QString> songs;

    void triggerNote(qint64 note) override { triggered.append(note); }
    bool canArm() const override { return hasOutput; }
    std::optional<QString> armNote(qint64 note) override {
        if (!songs.contains(note))
            return std::nullopt;
        armed.append(note);
        return songs.value(note);
    }
    void stopPlayback() override { ++stops; }
    std::optional<bool> toggleMute() override {
        if (!hasOutput)
            return std::nullopt;
        return isMuted = !isMuted;
    }
    std::optional<bool> toggleLive() override {
        if (!hasOutput)
            return std::nullopt;
        return isLive = !isLive;
    }
    QByteArray statusJson() override { return R"({"songCount":0})"; }
    QByteArray dashboardPage() override { return "<html>dashboard</html>"; }
};
