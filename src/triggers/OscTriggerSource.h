#pragma once

#include "triggers/FastPathTrigger.h"
#include "triggers/OscServer.h"
#include "triggers/PendingTriggers.h"
#include "triggers/PublishedText.h"
#include "triggers/TriggerSource.h"

#include <QObject>

#include <atomic>
#include <functional>

class EventLogSink;
class UserDefaults;

// The OSC input: keeps the OSC settings, runs the OSC server from them, mirrors its state and
// turns "<prefix>/trigger" (note in argument 1, velocity in argument 2),
// "<prefix>/trigger/<note>" (velocity in argument 1) into trigger events and "<prefix>/stop"
// into a stop request. Its settings live in the settings store it is given. Main thread, but for
// the server's receive thread: each message is read there, a trigger is offered to the fast path
// as soon as it is read, and triggers and stops then wait for the main thread bounded and merged
// (PendingTriggers), so that a flood of them cannot hold it.
class OscTriggerSource : public QObject, public TriggerSource {
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(quint16 port READ port WRITE setPort NOTIFY portChanged)
    Q_PROPERTY(int channel READ channel WRITE setChannel NOTIFY channelChanged)
    Q_PROPERTY(
        QString addressPrefix READ addressPrefix WRITE setAddressPrefix NOTIFY addressPrefixChanged)
    Q_PROPERTY(OscServer::State serverState READ serverState NOTIFY serverStateChanged)

public:
    // A server that cannot listen (a port in use), and triggers dropped in a flood, are told to
    // the performer through the event log.
    OscTriggerSource(UserDefaults& store, EventLogSink& eventLog, QObject* parent = nullptr);

    QString sourceName() const override { return QStringLiteral("OSC"); }
    TriggerEventPublisher& eventPublisher() override { return subject_; }

    // Every assignment is stored (under "oscEnabled", "oscPort", "oscChannel",
    // "oscAddressPrefix"), also of an unchanged value.
    bool isEnabled() const { return isEnabled_; }
    // On: the server is restarted on the port; off: it is stopped.
    void setEnabled(bool isEnabled);
    quint16 port() const { return port_; }
    // Restarts the server on the new port when enabled.
    void setPort(quint16 port);
    // The channel every OSC event carries.
    int channel() const { return channel_; }
    void setChannel(int channel);
    QString addressPrefix() const { return addressPrefix_; }
    // Normalised to begin with "/" and end without one ("" and "/" become "/").
    void setAddressPrefix(const QString& prefix);

    OscServer::State serverState() const { return serverState_; }
    // Called for "<prefix>/stop"; set when the application opens its inputs.
    void setStopHandler(std::function<void()> handler) { stopHandler_ = std::move(handler); }

    // Installs the fast path, called on the receive thread with the note of each trigger.
    void setFastPathTrigger(FastPathTrigger::Function trigger) {
        fastPathTrigger_.install(std::move(trigger));
    }

    // The server's callback for each message, on its receive thread (while the server is
    // stopped, any one thread may call it): a trigger is offered to the fast path, then it or a
    // stop waits for the main thread, where the trigger's event, carrying the arrival time, is
    // sent and the stop handler called.
    void handleMessage(const QString& address, const std::vector<OscArgument>& arguments,
                       double arrivalTime);

Q_SIGNALS:
    void isEnabledChanged();
    void portChanged();
    void channelChanged();
    void addressPrefixChanged();
    void serverStateChanged();

private:
    void normalizePrefix();
    void restartServer();
    void stopServer();
    void setServerState(const OscServer::State& state);
    void offerToFastPath(int note, double arrivalTime);
    void deliver(const PendingTriggers::Item& item);

    UserDefaults& store_;
    bool isEnabled_;
    quint16 port_;
    int channel_;
    QString addressPrefix_;
    // The prefix and the channel as the receive thread reads them.
    PublishedText receivePrefix_;
    std::atomic<int> receiveChannel_;
    FastPathTrigger fastPathTrigger_;
    OscServer::State serverState_;
    std::function<void()> stopHandler_;
    EventLogSink& eventLog_;
    bool hasToldFailure_ = false; // since the server was last started
    TriggerEventPublisher subject_;
    // Before the server: its receive thread adds to them until it is gone.
    PendingTriggers pendingTriggers_;
    OscServer server_;
};
