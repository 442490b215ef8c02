#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

class ProcessActivity;

// Keeps the display and the system awake for as long as the process runs. Shortly after it is
// made (once the main thread is free) it begins a process activity with the reason
// "<application name> Live Performance"; the main thread never waits for it. When the desktop
// grants no part of it the show goes on, with one warning in the log.
class SleepManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)

public:
    SleepManager();
    // The activity to begin (tests pass one on private or disconnected buses).
    explicit SleepManager(std::unique_ptr<ProcessActivity> activity);
    ~SleepManager() override;

    // True once the activity is held.
    bool isActive() const { return isActive_; }

    // Begins the activity; does nothing while it is held or being asked for.
    void enable();

    // The reason given to the desktop.
    static QString reason();

Q_SIGNALS:
    void isActiveChanged(bool isActive);

private:
    void activityAnswered(const QStringList& failures);

    std::unique_ptr<ProcessActivity> activity_;
    bool isActive_ = false;
};
