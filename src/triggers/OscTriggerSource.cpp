/*
 * Joins the OSC settings, the server and the queue of pending triggers. A setter changes its
 * member, signals, stores the value and, where the port or the on switch is concerned, restarts or
 * stops the server. A message takes the other direction: handleMessage reads it on the receive
 * thread, offers a trigger to the fast path and queues it, and deliver hands it on later on the
 * main thread. The two threads share the prefix and the channel through separate copies made for
 * the receive thread, so the plain members stay with the main thread.
 */
#include "triggers/OscTriggerSource.h"

#include "platform/EventLogSink.h"
#include "platform/HostClock.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "triggers/ArrivalLatency.h"
#include "triggers/OscTriggerCommand.h"

#include <algorithm>

namespace {

const QString oscEnabledKey = QStringLiteral("oscEnabled");
const QString oscPortKey = QStringLiteral("oscPort");
const QString oscChannelKey = QStringLiteral("oscChannel");
const QString oscAddressPrefixKey = QStringLiteral("oscAddressPrefix");

constexpr quint16 defaultPort = 9000;
// Read once, at start: a stored port outside the range of ports is clamped, and logged.
quint16 storedPort(const UserDefaults& store) {
    // No stored value and a stored 0 are treated alike: both give the default port.
    const qint64 stored = store.integerValue(oscPortKey).value_or(0);
    if (stored == 0)
        return defaultPort;
    // A stored 70000 becomes 65535. A negative value becomes 0, which the server refuses with an
    // error state instead of listening.
    const auto port = quint16(std::clamp<qint64>(stored, 0, 65535));
    if (port != stored)
        qCWarning(Log::network()).noquote()
            << QStringLiteral("The stored OSC port %1 is outside 0–65535; using %2.")
                   .arg(stored)
                   .arg(port);
    return port;
}

} // namespace

OscTriggerSource::OscTriggerSource(UserDefaults& store, EventLogSink& eventLog, QObject* parent)
    : QObject(parent), store_(store), isEnabled_(store.boolForKey(oscEnabledKey)),
      port_(storedPort(store)), channel_(int(store.integerValue(oscChannelKey).value_or(0))),
      addressPrefix_(store.stringValue(oscAddressPrefixKey).value_or(QStringLiteral("/corvanel"))),
      receivePrefix_(addressPrefix_), receiveChannel_(channel_), eventLog_(eventLog),
      pendingTriggers_(
          sourceName(), [this](const PendingTriggers::Item& item) { deliver(item); }, eventLog,
          HostClock::shared()) {
    // The mirrored state follows the server's one main-thread step later, starting with its
    // current value.
    connect(&server_, &OscServer::stateChanged, this, &OscTriggerSource::setServerState,
            Qt::QueuedConnection);
    // The state is read when the queued call runs, not here, so it may already be the outcome of
    // the start below.
    QMetaObject::invokeMethod(
        this, [this] { setServerState(server_.state()); }, Qt::QueuedConnection);
    // The handler must be in place before the server can start, because the receive thread reads
    // it without a lock.
    server_.setOnMessageReceived(
        [this](const QString& address, const std::vector<OscArgument>& arguments,
               double arrivalTime) { handleMessage(address, arguments, arrivalTime); });
    if (isEnabled_)
        restartServer();
}

void OscTriggerSource::setEnabled(bool isEnabled) {
    isEnabled_ = isEnabled;
    Q_EMIT isEnabledChanged();
    store_.setBool(oscEnabledKey, isEnabled);
    if (isEnabled)
        restartServer();
    else
        stopServer();
}

void OscTriggerSource::setPort(quint16 port) {
    port_ = port;
    Q_EMIT portChanged();
    store_.setInteger(oscPortKey, port);
    // While disabled, the new port is only stored; the next setEnabled(true) uses it.
    if (isEnabled_)
        restartServer();
}

void OscTriggerSource::setChannel(int channel) {
    channel_ = channel;
    // The receive thread reads this atomic copy for each trigger it queues, so a new channel takes
    // effect without a restart.
    receiveChannel_ = channel;
    Q_EMIT channelChanged();
    store_.setInteger(oscChannelKey, channel);
}

void OscTriggerSource::setAddressPrefix(const QString& prefix) {
    addressPrefix_ = prefix;
    Q_EMIT addressPrefixChanged();
    normalizePrefix();
}

// Stores and publishes the prefix only once it is in normal form. Given "show/", it arrives at
// "/show" and calls setAddressPrefix again, which signals a second time and comes back here with
// nothing left to change. The size test keeps a lone "/" from being chopped to nothing, which
// would make the two methods call each other without end.
void OscTriggerSource::normalizePrefix() {
    QString prefix = addressPrefix_;
    if (!prefix.startsWith(u'/'))
        prefix.prepend(u'/');
    while (prefix.endsWith(u'/') && prefix.size() >= 2)
        prefix.chop(1);
    if (prefix != addressPrefix_) {
        setAddressPrefix(prefix);
        return;
    }
    store_.setString(oscAddressPrefixKey, prefix);
    receivePrefix_.publish(prefix);
}

// The stop comes first because the server expects to be stopped when it is started. Clearing the
// flag lets a new start report its own failure.
void OscTriggerSource::restartServer() {
    hasToldFailure_ = false;
    stopServer();
    server_.start(port_);
}

// Nothing read before the stop goes on to the main thread.
void OscTriggerSource::stopServer() {
    // The order matters: once stop returns, the handler is not called again, so nothing can be
    // queued after the clear.
    server_.stop();
    pendingTriggers_.clear();
}

void OscTriggerSource::setServerState(const OscServer::State& state) {
    // A failure is told once a start, in the log and in the event log.
    if (state.kind == OscServer::State::Kind::error && !hasToldFailure_) {
        // One failure can arrive twice, for instance when the constructor's queued call already
        // reads the error and the server's own signal for it follows. The flag keeps the second
        // from being reported.
        hasToldFailure_ = true;
        const QString line =
            QStringLiteral("OSC cannot listen on port %1: %2").arg(port_).arg(state.errorText);
        qCWarning(Log::network()).noquote() << "[OSC]" << line;
        eventLog_.appendLog(QStringLiteral("ERROR: ") + line, true);
    }
    serverState_ = state;
    Q_EMIT serverStateChanged();
}

void OscTriggerSource::handleMessage(const QString& address,
                                     const std::vector<OscArgument>& arguments,
                                     double arrivalTime) {
    // The published prefix is read anew for each message, so a changed prefix applies from the
    // next message on.
    const auto command = OscTriggerCommand::read(receivePrefix_.read(), address, arguments);
    if (!command)
        return;
    if (command->kind == OscTriggerCommand::Kind::stop) {
        pendingTriggers_.add(PendingTriggers::Item::stop(arrivalTime));
        return;
    }
    // Offered before queueing, so that the fast path does not wait for the main thread. The
    // trigger is queued whether or not the fast path fired.
    offerToFastPath(command->note, arrivalTime);
    pendingTriggers_.add(PendingTriggers::Item::trigger(
        {command->note, command->velocity, receiveChannel_, TriggerSourceKind::osc, arrivalTime}));
}

// Receive thread: a trigger may start its prerolled song before it reaches the main thread.
void OscTriggerSource::offerToFastPath(int note, double arrivalTime) {
    if (fastPathTrigger_.fire(note))
        qCDebug(Log::latency()).noquote()
            << QStringLiteral("[OscTriggerSource] note %1 started its prerolled song on the OSC "
                              "receive thread %2 ms after arrival")
                   .arg(note)
                   .arg(arrivalLatencyText(arrivalTime, HostClock::seconds()));
}

// Called by the pending triggers on the main thread, for each item that was not dropped.
void OscTriggerSource::deliver(const PendingTriggers::Item& item) {
    if (!item.isStop) {
        subject_.send(item.event);
    } else if (stopHandler_) {
        // The stop does not pass the router: learn never captures it and nothing logs it.
        stopHandler_();
    }
}
