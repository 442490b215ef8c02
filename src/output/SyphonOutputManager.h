#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <mutex>

class EventLogSink;
class FrameShare;
class UserDefaults;

// Publishes the output picture to other applications through a frame share (a PipeWire video
// source named after `serverName`). It owns the share's life and the two sharing settings, and
// hands the share to the render threads through a handle behind a lock. Go Live starts the share;
// Stop Output stops it. A share that cannot be made (no PipeWire daemon) is an error in the event
// log and shows as failed until sharing is tried again or switched off. Main thread, but for
// `currentServer()`.
class SyphonOutputManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setIsEnabled NOTIFY changed)
    Q_PROPERTY(QString serverName READ serverName WRITE setServerName NOTIFY changed)
    Q_PROPERTY(bool hasClients READ hasClients NOTIFY changed)
    Q_PROPERTY(bool hasSharingFailed READ hasSharingFailed NOTIFY hasSharingFailedChanged)

public:
    static constexpr int clientPollIntervalMs = 2000;
    static const QString defaultServerName;

    // A share that cannot be made is told in `eventLog`.
    SyphonOutputManager(UserDefaults& defaults, EventLogSink& eventLog, QObject* parent = nullptr);
    ~SyphonOutputManager() override;

    bool isEnabled() const { return isEnabled_; }
    // Stored; off stops the share at once. On starts nothing: sharing begins at the next Go Live.
    void setIsEnabled(bool isEnabled);
    QString serverName() const { return serverName_; }
    // Stored; a running share is made again under the new name.
    void setServerName(const QString& name);
    // A consumer was linked at the last poll.
    bool hasClients() const { return hasClients_; }
    // Sharing is on, but the share could not be made when it was last started.
    bool hasSharingFailed() const { return hasSharingFailed_; }

    // Starts the share when sharing is on and none runs. Unavailable (no PipeWire) leaves it off
    // and failed, and says so in the event log.
    void startServer();
    void stopServer();
    bool isServerRunning() const { return server_ != nullptr; }

    // Any thread: the share to publish to, or null; copied under the lock.
    std::shared_ptr<FrameShare> currentServer() const;

    void pollClients();

Q_SIGNALS:
    void changed();
    void hasSharingFailedChanged();

private:
    void setRenderHandle(std::shared_ptr<FrameShare> server);
    void setHasClients(bool hasClients);
    void setHasSharingFailed(bool hasFailed);

    UserDefaults& defaults_;
    EventLogSink& eventLog_;
    bool isEnabled_;
    QString serverName_;
    bool hasClients_ = false;
    bool hasSharingFailed_ = false;
    std::shared_ptr<FrameShare> server_;
    QTimer clientPollTimer_;
    mutable std::mutex renderStateMutex_;
    std::shared_ptr<FrameShare> renderState_;
};
