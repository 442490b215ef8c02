#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What the remote-control routes ask of the rest of the program. The server's router knows
// only this; the application's managers stand behind it. The control routes act on the main
// thread; the status is read on the server's own thread, from what the main thread gathered.
class RemoteControl {
public:
    virtual ~RemoteControl() = default;

    // Records the trigger for the status document and plays the song on that note, if any.
    virtual void triggerNote(qint64 note) = 0;
    // Whether songs can be armed at all (the setlist is there).
    virtual bool canArm() const = 0;
    // Arms the first song on that note and gives its stored name; nothing when no song has it.
    virtual std::optional<QString> armNote(qint64 note) = 0;
    virtual void stopPlayback() = 0;
    // Turns muting over and gives the new value; nothing when the sound output is not there.
    virtual std::optional<bool> toggleMute() = 0;
    // Turns the stage output on or off and gives whether it is now live; nothing when the
    // output is not there.
    virtual std::optional<bool> toggleLive() = 0;

    // Any thread: the status document and the dashboard page, made from the status as last
    // gathered; nothing when the show changed since it was gathered.
    virtual std::optional<QByteArray> statusJson() = 0;
    virtual std::optional<QByteArray> dashboardPage() = 0;
    // Main thread: gathers the status anew where the show changed since it was last gathered.
    virtual void gatherStatus() = 0;
};
