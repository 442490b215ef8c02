#pragma once

#include "platform/ListenerState.h"
#include "triggers/OscMessage.h"

#include <QObject>
#include <QUdpSocket>

#include <functional>

// Receives Open Sound Control messages over UDP on one port and hands each message's address
// and arguments to its owner. It never answers and knows nothing of what the addresses mean.
// Everything happens on the main thread: the socket is read from the event loop (datagrams that
// arrive while the main thread is busy wait in the socket's buffer), each datagram is parsed in
// place and its message handed on at once.
class OscServer : public QObject {
    Q_OBJECT

public:
    using State = ListenerState;
    // Given the message and the host-clock time at which its datagram was read.
    using MessageHandler = std::function<void(
        const QString& address, const std::vector<OscArgument>& arguments, double arrivalTime)>;

    explicit OscServer(QObject* parent = nullptr);
    ~OscServer() override;

    State state() const { return state_; }
    // Called once per datagram that parses.
    void setOnMessage(MessageHandler handler) { onMessage_ = std::move(handler); }

    // Listens on the port of every address; the state tells the outcome. The port is never
    // shared with other sockets or processes. Callers stop first.
    void start(quint16 port);
    // Ends the listener at once: the port is free, the state is stopped and nothing more
    // arrives from it.
    void stop();

Q_SIGNALS:
    void stateChanged(const OscServer::State& state);

private:
    void setState(const State& state);
    void receiveDatagrams();
    void listenerFailed();

    State state_;
    MessageHandler onMessage_;
    QUdpSocket* listener_ = nullptr; // a child of the server
    QByteArray datagram_;
};
