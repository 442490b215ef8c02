#pragma once

#include "platform/ListenerState.h"
#include "services/HealthRouter.h"
#include "services/RemoteAccessToken.h"

#include <QObject>
#include <QString>

#include <memory>

class HttpConnection;
class HttpListener;
class QThread;
class RemoteControl;
class UserDefaults;
struct HttpRequest;

// The remote-control server: the performer's switch and port, the listener on every IPv4
// address and what it is doing, and the address (with its access token) that a phone opens.
// Off until the performer switches it on. A listener that fails is tried again three times, one
// second apart, before its failure is shown for good. Main thread.
//
// The listener and its connections run on a thread of their own, which reads the requests and
// answers those that need nothing of the main thread (the status, while the show is as when it
// was last gathered; the locked page; refusals). The others go to the main thread, which acts,
// and their answers come back to the connection, so that dashboards polling the status cost the
// main thread nothing per request.
class HealthServer : public QObject {
    Q_OBJECT

public:
    using State = ListenerState;
    static constexpr quint16 defaultPort = 8080;
    static constexpr int retries = 3;
    static constexpr int retryDelayMilliseconds = 1000;
    static constexpr int restartDelayMilliseconds = 300;

    HealthServer(UserDefaults& defaults, RemoteControl& control, QObject* parent = nullptr);
    ~HealthServer() override;

    State state() const { return state_; }
    bool isEnabled() const { return isEnabled_; }
    // Stored; switching on (also when already on) starts the listener anew at once.
    void setIsEnabled(bool isEnabled);
    quint16 port() const { return port_; }
    // Stored when it differs; a running server moves to the new port shortly after.
    void setPort(quint16 port);

    // Starts the listener when the server is on (what the application does once its managers
    // are linked).
    void startIfEnabled();
    // Starts the listener again when the server is on and its tries have failed for good (what
    // the application does when the main window shows again); a listening server is left as it
    // is.
    void retryIfFailed();
    void start(quint16 port);
    void stop();

    // "http://<address>:<port>/?token=<token>": what the phone opens.
    QString dashboardUrl();
    // Makes a new access token: every address given out before stops working.
    void renewToken();

Q_SIGNALS:
    void stateChanged();
    void isEnabledChanged();
    void portChanged();
    void dashboardUrlChanged();

private:
    void setState(const State& state);
    void listenerFailed(quint16 port, const QString& reason);
    // Ends the listener's thread; its connections close.
    void dropListener();
    // On the listener's thread.
    void handle(HttpConnection& connection, const HttpRequest& request, int generation);

    UserDefaults& defaults_;
    RemoteAccessToken token_;
    HealthRouter router_;
    State state_;
    bool isEnabled_ = false;
    quint16 port_ = defaultPort;
    int retryCount_ = 0;
    // Counts listeners started, so that a failure reported late for a replaced one is ignored.
    int generation_ = 0;
    std::unique_ptr<QThread> thread_;
    // Lives on `thread_`, which deletes it when it ends.
    HttpListener* listener_ = nullptr;
};
