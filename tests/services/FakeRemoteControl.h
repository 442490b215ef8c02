#pragma once

#include "services/RemoteControl.h"

#include <QList>
#include <QMap>

#include <atomic>

// Records what the routes asked for; songs are a map note → stored name. The status, read on the
// server's thread, is there until a test says it changed; then it is there once gathered again.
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
    std::atomic<bool> hasStatusChanged = false;
    std::atomic<int> gatherings = 0;

    std::optional<QByteArray> statusJson() override {
        if (hasStatusChanged)
            return std::nullopt;
        return R"({"songCount":0})";
    }
    std::optional<QByteArray> dashboardPage() override {
        if (hasStatusChanged)
            return std::nullopt;
        return "<html>dashboard</html>";
    }
    void gatherStatus() override {
        ++gatherings;
        hasStatusChanged = false;
    }
};
