#include "triggers/OscTriggerSource.h"

#include "platform/Log.h"
#include "platform/UserDefaults.h"

#include <algorithm>

namespace {

const QString oscEnabledKey = QStringLiteral("oscEnabled");
const QString oscPortKey = QStringLiteral("oscPort");
const QString oscChannelKey = QStringLiteral("oscChannel");
const QString oscAddressPrefixKey = QStringLiteral("oscAddressPrefix");

constexpr quint16 defaultPort = 9000;
constexpr int highestOscNote = 127;
constexpr int fullVelocity = 127;

// Read once, at start: a stored port outside the range of ports is clamped, and logged.
quint16 storedPort(const UserDefaults& store) {
    const qint64 stored = store.integerValue(oscPortKey).value_or(0);
    if (stored == 0)
        return defaultPort;
    const auto port = quint16(std::clamp<qint64>(stored, 0, 65535));
    if (port != stored)
        qCWarning(Log::network()).noquote()
            << QStringLiteral("The stored OSC port %1 is outside 0–65535; using %2.")
                   .arg(stored)
                   .arg(port);
    return port;
}

// The note of "<prefix>/trigger/<digits>": an optional sign and decimal digits, nothing else.
std::optional<std::int64_t> parseNoteDigits(QStringView digits) {
    const bool isNegative = digits.startsWith(u'-');
    if (isNegative || digits.startsWith(u'+'))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return std::nullopt;
    std::int64_t value = 0;
    for (const QChar digit : digits) {
        if (digit < u'0' || digit > u'9')
            return std::nullopt;
        // Past the note range the exact value no longer matters: stop growing before overflow.
        value = std::min<std::int64_t>(value * 10 + (digit.unicode() - u'0'), highestOscNote + 1);
    }
    return isNegative ? -value : value;
}

} // namespace

OscTriggerSource::OscTriggerSource(UserDefaults& store, QObject* parent)
    : QObject(parent), store_(store), isEnabled_(store.boolForKey(oscEnabledKey)),
      port_(storedPort(store)), channel_(int(store.integerValue(oscChannelKey).value_or(0))),
      addressPrefix_(store.stringValue(oscAddressPrefixKey).value_or(QStringLiteral("/corvanel"))) {
    // The mirrored state follows the server's one main-thread step later, starting with its
    // current value.
    connect(&server_, &OscServer::stateChanged, this, &OscTriggerSource::setServerState,
            Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        this, [this] { setServerState(server_.state()); }, Qt::QueuedConnection);
    server_.setOnMessage(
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
        server_.stop();
}

void OscTriggerSource::setPort(quint16 port) {
    port_ = port;
    Q_EMIT portChanged();
    store_.setInteger(oscPortKey, port);
    if (isEnabled_)
        restartServer();
}

void OscTriggerSource::setChannel(int channel) {
    channel_ = channel;
    Q_EMIT channelChanged();
    store_.setInteger(oscChannelKey, channel);
}

void OscTriggerSource::setAddressPrefix(const QString& prefix) {
    addressPrefix_ = prefix;
    Q_EMIT addressPrefixChanged();
    normalizePrefix();
}

void OscTriggerSource::normalizePrefix() {
    QString prefix = addressPrefix_;
    if (!prefix.startsWith(u'/'))
        prefix.prepend(u'/');
    while (prefix.endsWith(u'/') && prefix.size() >= 2)
        prefix.chop(1);
    if (prefix != addressPrefix_)
        setAddressPrefix(prefix);
    else
        store_.setString(oscAddressPrefixKey, prefix);
}

void OscTriggerSource::restartServer() {
    hasToldFailure_ = false;
    server_.stop();
    server_.start(port_);
}

void OscTriggerSource::setServerState(const OscServer::State& state) {
    // A failure is told once a start, in the log and in the event log.
    if (state.kind == OscServer::State::Kind::error && !hasToldFailure_) {
        hasToldFailure_ = true;
        const QString line =
            QStringLiteral("OSC cannot listen on port %1: %2").arg(port_).arg(state.errorText);
        qCWarning(Log::network()).noquote() << "[OSC]" << line;
        eventLog_.write(QStringLiteral("ERROR: ") + line, true);
    }
    serverState_ = state;
    Q_EMIT serverStateChanged();
}

void OscTriggerSource::handleMessage(const QString& address,
                                     const std::vector<OscArgument>& arguments,
                                     double arrivalTime) {
    // A plain text prefix, not a path component.
    if (!address.startsWith(addressPrefix_))
        return;
    const QStringView rest = QStringView(address).mid(addressPrefix_.size());
    if (rest == u"/trigger") {
        if (arguments.empty())
            return;
        sendTrigger(arguments[0].intValue(), arguments.size() > 1 ? &arguments[1] : nullptr,
                    arrivalTime);
    } else if (rest == u"/stop") {
        // The stop does not pass the router: learn never captures it and nothing logs it.
        if (stopHandler_)
            stopHandler_();
    } else if (rest.startsWith(u"/trigger/")) {
        sendTrigger(parseNoteDigits(rest.mid(9)), arguments.empty() ? nullptr : &arguments[0],
                    arrivalTime);
    }
}

void OscTriggerSource::sendTrigger(std::optional<std::int64_t> note, const OscArgument* velocity,
                                   double arrivalTime) {
    if (!note || *note < 0 || *note > highestOscNote)
        return;
    const std::optional<std::int64_t> velocityValue =
        velocity ? velocity->intValue() : std::nullopt;
    const int clampedVelocity = velocityValue
                                    ? int(std::clamp<std::int64_t>(*velocityValue, 0, fullVelocity))
                                    : fullVelocity;
    subject_.send(
        TriggerEvent{int(*note), clampedVelocity, channel_, TriggerSourceKind::osc, arrivalTime});
}
