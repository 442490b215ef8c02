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
    receiver_->start([this](std::span<const std::uint8_t> datagram, double arrivalTime) {
        receive(datagram, arrivalTime);
    });
    setState(State::listening(port));
}

void OscServer::stop() {
    // Once the receiver is gone its thread has ended: nothing more is read.
    receiver_.reset();
    setState(State::stopped());
}

void OscServer::setState(const State& state) {
    state_ = state;
    Q_EMIT stateChanged(state_);
}

// Receive thread.
void OscServer::receive(std::span<const std::uint8_t> datagram, double arrivalTime) {
    const std::optional<OscMessage> message = OscMessageParser::parseMessage(datagram);
    if (message && onReceived_)
        onReceived_(message->address, message->arguments, arrivalTime);
}
