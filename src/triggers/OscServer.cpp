#include "triggers/OscServer.h"

#include "platform/UdpReceiver.h"
#include "triggers/OscMessageParser.h"

OscServer::OscServer(QObject* parent) : QObject(parent) {}

OscServer::~OscServer() = default;

void OscServer::start(quint16 port) {
    // Port 0 would bind whatever port the system picks, which no sender knows.
    if (port == 0) {
        setState(State::error(QStringLiteral("Invalid port: %1").arg(port)));
        return;
    }
    auto receiver = std::make_unique<UdpReceiver>(port);
    if (!receiver->isBound()) {
        setState(State::error(receiver->errorText()));
        return;
    }
    receiver_ = std::move(receiver);
    ++listenerNumber_;
    receiver_->start([this, listener = listenerNumber_](std::span<const std::uint8_t> datagram,
                                                        double arrivalTime) {
        receive(datagram, arrivalTime, listener);
    });
    setState(State::listening(port));
}

void OscServer::stop() {
    // Once the receiver is gone its thread has ended: nothing more is read.
    receiver_.reset();
    ++listenerNumber_;
    setState(State::stopped());
}

void OscServer::setState(const State& state) {
    state_ = state;
    Q_EMIT stateChanged(state_);
}

// Receive thread.
void OscServer::receive(std::span<const std::uint8_t> datagram, double arrivalTime,
                        quint64 listener) {
    std::optional<OscMessage> message = OscMessageParser::parseMessage(datagram);
    if (!message)
        return;
    if (onReceived_)
        onReceived_(message->address, message->arguments, arrivalTime);
    // The listener's number is compared on the main thread, where stop() and start() change it.
    QMetaObject::invokeMethod(
        this,
        [this, message = std::move(*message), arrivalTime, listener] {
            if (listener == listenerNumber_ && onMessage_)
                onMessage_(message.address, message.arguments, arrivalTime);
        },
        Qt::QueuedConnection);
}
