#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QObject>

#include <functional>

#include <optional>

// Keeps the display and the system awake for as long as the process runs. Shortly after it is
// made (once the main thread is free) it asks the desktop's screen saver not to blank the
// display (org.freedesktop.ScreenSaver on the session bus) and logind not to let the system go
// idle (an "idle" block inhibitor on the system bus), with the reason
// "<application name> Live Performance". The requests are asynchronous: the main thread never
// waits for a bus. Without either service the show goes on, with one warning in the log.
class SleepManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)

public:
    SleepManager();
    // The buses to ask (tests pass private or disconnected ones).
    SleepManager(QDBusConnection sessionBus, QDBusConnection systemBus);
    ~SleepManager() override;

    // True once an inhibitor is held.
    bool isActive() const { return isActive_; }

    // Asks for the inhibitors; does nothing while they are held or being asked for.
    void enable();

    // The reason given to the desktop.
    static QString reason();

Q_SIGNALS:
    void isActiveChanged(bool isActive);

private:
    // What the desktop handed back: the screen saver's cookie and logind's inhibitor descriptor
    // (held open; closing it ends the inhibition).
    struct Activity {
        std::optional<uint> screenSaverCookie;
        QDBusUnixFileDescriptor idleInhibitor;
        bool isHeld() const { return screenSaverCookie || idleInhibitor.isValid(); }
    };

    // Sends the request; `keep` takes the first value of a successful reply. A failure is noted.
    void ask(const QDBusConnection& bus, const QDBusMessage& request, const QString& service,
             std::function<void(const QVariant&)> keep);
    void answerArrived();

    QDBusConnection sessionBus_;
    QDBusConnection systemBus_;
    Activity activity_;
    int pendingAnswers_ = 0;
    QStringList failures_;
    bool isActive_ = false;
};
