#pragma once

#include "triggers/FastPathTrigger.h"
#include "triggers/OscServer.h"
#include "triggers/PublishedText.h"
#include "triggers/TriggerSource.h"

#include <QObject>

#include <functional>

class EventLogSink;
class UserDefaults;

// The OSC input: keeps the OSC settings, runs the OSC server from them, mirrors its state and
// turns "<prefix>/trigger" (note in argument 1, velocity in argument 2),
// "<prefix>/trigger/<note>" (velocity in argument 1) into trigger events and "<prefix>/stop"
// into a stop request. Its settings live in the settings store it is given. Main thread, but for
// the fast path: a trigger is offered to it on the server's receive thread as soon as it is read.
class OscTriggerSource : public QObject, public TriggerSource {
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(quint16 port READ port WRITE setPort NOTIFY portChanged)
    Q_PROPERTY(int channel READ channel WRITE setChannel NOTIFY channelChanged)
    Q_PROPERTY(
        QString addressPrefix READ addressPrefix WRITE setAddressPrefix NOTIFY addressPrefixChanged)
    Q_PROPERTY(OscServer::State serverState READ serverState NOTIFY serverStateChanged)

public:
    // A server that cannot listen (a port in use) is told to the performer through the event
    // log.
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

    // The server's callback for each message; its events carry the arrival time.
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
    void setServerState(const OscServer::State& state);
    void offerToFastPath(const QString& address, const std::vector<OscArgument>& arguments,
                         double arrivalTime);

    UserDefaults& store_;
    bool isEnabled_;
    quint16 port_;
    int channel_;
    QString addressPrefix_;
    // The prefix as the receive thread reads it.
    PublishedText receivePrefix_;
    FastPathTrigger fastPathTrigger_;
    OscServer::State serverState_;
    std::function<void()> stopHandler_;
    EventLogSink& eventLog_;
    bool hasToldFailure_ = false; // since the server was last started
    OscServer server_;
    TriggerEventPublisher subject_;
};
