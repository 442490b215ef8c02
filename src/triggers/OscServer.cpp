#include "triggers/OscServer.h"

#include "triggers/OscListener.h"

OscServer::OscServer(QObject* parent) : QObject(parent), listener_(new OscListener) {
    queue_.setObjectName(QStringLiteral("com.corvanel.osc"));
    listener_->moveToThread(&queue_);
    connect(&queue_, &QThread::finished, listener_, &QObject::deleteLater);

    connect(listener_, &OscListener::ready, this, [this](quint64 id, quint16 port) {
        if (isCurrent(id))
            setState(State::listening(port));
    });
    connect(listener_, &OscListener::failed, this, [this](quint64 id, const QString& reason) {
        if (!isCurrent(id))
            return;
        hasListener_ = false;
        setState(State::error(reason));
    });
    connect(listener_, &OscListener::messageReceived, this,
            [this](quint64 id, const OscMessage& message) {
                if (isCurrent(id) && onMessage_)
                    onMessage_(message.address, message.arguments);
            });
    queue_.start();
}

OscServer::~OscServer() {
    queue_.quit();
    queue_.wait();
}

void OscServer::start(quint16 port) {
    // Port 0 would bind whatever port the system picks, which no sender knows.
    if (port == 0) {
        setState(State::error(QStringLiteral("Invalid port: %1").arg(port)));
        return;
    }
    const quint64 id = ++listenerId_;
    hasListener_ = true;
    // The state keeps its old value until the listener reports.
    QMetaObject::invokeMethod(
        listener_, [listener = listener_, id, port] { listener->listen(id, port); },
        Qt::QueuedConnection);
}

void OscServer::stop() {
    if (hasListener_) {
        QMetaObject::invokeMethod(
            listener_, [listener = listener_, id = listenerId_] { listener->cancel(id); },
            Qt::QueuedConnection);
        hasListener_ = false;
    }
    setState(State::stopped());
}

void OscServer::setState(const State& state) {
    state_ = state;
    Q_EMIT stateChanged(state_);
}
