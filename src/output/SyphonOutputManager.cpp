/*
 * Runs the frame share on the main thread and lends it to render threads. server_ is the main
 * thread's own reference, while renderState_ is a second one that is read and written only under
 * the mutex. Starting creates the share, publishes the handle and then begins polling for clients;
 * stopping ends the polling and withdraws the handle before letting go of the share.
 */
#include "output/SyphonOutputManager.h"

#include "platform/EventLogSink.h"
#include "platform/FrameShare.h"
#include "platform/UserDefaults.h"

namespace {

// The keys keep the names they were first stored under, so that settings written by earlier
// versions still switch sharing on; the words on screen say "share".
const QString enabledKey = QStringLiteral("syphonEnabled");
const QString serverNameKey = QStringLiteral("syphonServerName");

} // namespace

const QString SyphonOutputManager::defaultServerName = QStringLiteral("Corvanel");

SyphonOutputManager::SyphonOutputManager(UserDefaults& defaults, EventLogSink& eventLog,
                                         QObject* parent)
    : QObject(parent), defaults_(defaults), eventLog_(eventLog),
      isEnabled_(defaults.boolValue(enabledKey).value_or(false)),
      serverName_(defaults.stringValue(serverNameKey).value_or(defaultServerName)) {
    clientPollTimer_.setInterval(clientPollIntervalMs);
    connect(&clientPollTimer_, &QTimer::timeout, this, &SyphonOutputManager::pollClients);
}

SyphonOutputManager::~SyphonOutputManager() {
    // Does the work of stopServer() without its signals, so no listener is called while the object
    // is being destroyed.
    clientPollTimer_.stop();
    setRenderHandle(nullptr);
    server_.reset();
}

void SyphonOutputManager::setIsEnabled(bool isEnabled) {
    isEnabled_ = isEnabled;
    Q_EMIT changed();
    defaults_.setBool(enabledKey, isEnabled);
    if (!isEnabled)
        stopServer();
    // Switching on while no share runs leaves the handle null; with one already running, it
    // publishes the same share again.
    setRenderHandle(isEnabled ? server_ : nullptr);
}

void SyphonOutputManager::setServerName(const QString& name) {
    serverName_ = name;
    Q_EMIT changed();
    defaults_.setString(serverNameKey, name);
    // The old share has to go first, since startServer() returns at once while one exists. With
    // none running, the new name waits for the next start.
    if (server_) {
        stopServer();
        startServer();
    }
}

void SyphonOutputManager::startServer() {
    if (!isEnabled_ || server_)
        return;
    server_ = FrameShare::create(serverName_);
    // Set on success too, which clears the failure of an earlier attempt.
    setHasSharingFailed(!server_);
    if (!server_) {
        eventLog_.appendLog(QStringLiteral("ERROR: Sharing failed – PipeWire cannot be reached; "
                                           "the output is not shared"),
                            true);
        return;
    }
    setRenderHandle(server_);
    clientPollTimer_.start();
}

void SyphonOutputManager::stopServer() {
    clientPollTimer_.stop();
    setRenderHandle(nullptr);
    // A render thread that copied the handle may still hold the share for one frame; the last
    // holder ends it.
    server_.reset();
    setHasClients(false);
    setHasSharingFailed(false);
}

std::shared_ptr<FrameShare> SyphonOutputManager::currentServer() const {
    // The returned copy keeps the share alive for the caller, even if stopServer() runs in the
    // meantime.
    std::lock_guard lock(renderStateMutex_);
    return renderState_;
}

void SyphonOutputManager::pollClients() {
    if (server_)
        setHasClients(server_->hasClients());
}

void SyphonOutputManager::setRenderHandle(std::shared_ptr<FrameShare> server) {
    std::lock_guard lock(renderStateMutex_);
    renderState_ = std::move(server);
}

// Emits even when the value is the same, so listeners get changed() at every poll while a share
// runs.
void SyphonOutputManager::setHasClients(bool hasClients) {
    hasClients_ = hasClients;
    Q_EMIT changed();
}

void SyphonOutputManager::setHasSharingFailed(bool hasFailed) {
    hasSharingFailed_ = hasFailed;
    Q_EMIT hasSharingFailedChanged();
}
