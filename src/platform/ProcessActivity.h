#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QDBusConnection;
class QDBusMessage;

// The desktop's sleep prevention for this process: while the activity is held, the display does
// not blank and the system does not go idle. Beginning it asks the screen saver
// (org.freedesktop.ScreenSaver on the session bus) not to blank the display and logind (an "idle"
// block inhibitor on the system bus) not to let the system go idle, both under the application's
// display name. The requests are asynchronous: the caller never waits for a bus. What the
// services hand back is held until the activity is destroyed, which ends it. Main thread.
class ProcessActivity : public QObject {
    Q_OBJECT

public:
    // On the desktop's own session and system buses.
    ProcessActivity();
    // On the D-Bus connections of these names, made beforehand (tests make private ones); a name
    // that no connection has is no bus.
    ProcessActivity(const QString& sessionBus, const QString& systemBus);
    ~ProcessActivity() override;

    // True once either service has granted its request.
    bool isHeld() const;

    // Asks both services, giving the reason; does nothing while the activity is held or being
    // asked for.
    void begin(const QString& reason);

Q_SIGNALS:
    // Both services have answered (at once when neither bus is connected): what failed, a text
    // per service ("logind: …"); empty when both granted their requests.
    void answered(const QStringList& failures);

private:
    struct Requests;
    // Sends the request; `keep` takes the first value of a successful reply. A failure is noted.
    void ask(const QDBusConnection& bus, const QDBusMessage& request, const QString& service,
             std::function<void(const QVariant&)> keep);
    void answerArrived();

    std::unique_ptr<Requests> requests_;
};
