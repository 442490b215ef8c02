/*
 * Carries each note-on from the MIDI input thread to the main thread. handlePacketList() stamps a
 * batch, parses it, tries the fast path and queues postNoteOn(), which emits noteOnReceived() and
 * posts the notification that showNoteInLog() turns into the status text. The channel filter is
 * held twice, as a plain member for the main thread and as an atomic for the input thread;
 * setFilterChannel() writes both.
 */
#include "triggers/MidiManager.h"

#include "platform/AlsaMidiInput.h"
#include "platform/HostClock.h"
#include "platform/Log.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"
#include "triggers/ArrivalLatency.h"
#include "triggers/MidiNoteUserInfo.h"
#include "triggers/MidiPacketParser.h"

namespace {

const QString filterChannelKey = QStringLiteral("midiFilterChannel");

bool passesFilter(int filterChannel, int channel) {
    return filterChannel == 0 || channel == filterChannel;
}

} // namespace

MidiManager::MidiManager(UserDefaults& store, std::unique_ptr<MidiInput> input, QObject* parent)
    : QObject(parent), store_(store), lastLog_(QStringLiteral("Waiting for MIDI signals...")),
      filterChannel_(int(store.integerValue(filterChannelKey).value_or(0))),
      input_(input ? std::move(input) : std::make_unique<AlsaMidiInput>()) {
    // Must be set before setupMIDI(): once the input is open, its thread may already compare
    // channels with this copy.
    inputThreadFilterChannel_ = filterChannel_;
    setupMIDI();
    // Registering after the input is open loses no note, because postNoteOn() is queued and cannot
    // run before the constructor returns to the event loop.
    noteObserver_ = NotificationCenter::defaultCenter().addObserver(
        NotificationName::midiNoteReceived,
        [this](const Notification& notification) { showNoteInLog(notification); });
}

MidiManager::~MidiManager() {
    // Stops the input thread before anything it uses goes away.
    input_.reset();
}

void MidiManager::setupMIDI() {
    MidiInput::Handlers handlers;
    handlers.packetsReceived = [this](MidiPacketList packets) { handlePacketList(packets); };
    handlers.setupChanged = [this] { scanSources(); };
    hasMidiClient_ = input_->open(QStringLiteral("VideoTriggerClient"),
                                  QStringLiteral("VideoTriggerInput"), std::move(handlers));
    // Runs whatever open() returned, so the source list is announced once even without a client.
    scanSources();
}

void MidiManager::scanSources() {
    QList<MidiSourceInfo> sources;
    const QStringList names = input_->connectAllSources();
    for (int i = 0; i < names.size(); ++i)
        sources.append({i, names[i].isEmpty() ? QStringLiteral("Unknown Device") : names[i]});
    // The scan may run in the input's callback, while availableSources_ is read on the main
    // thread; the assignment and its signal are therefore queued there, with the list captured by
    // value.
    QMetaObject::invokeMethod(
        this,
        [this, sources] {
            availableSources_ = sources;
            Q_EMIT availableSourcesChanged();
        },
        Qt::QueuedConnection);
}

void MidiManager::setFilterChannel(int channel) {
    filterChannel_ = channel;
    inputThreadFilterChannel_ = channel;
    Q_EMIT filterChannelChanged();
    store_.setInteger(filterChannelKey, channel);
}

void MidiManager::handlePacketList(MidiPacketList packets) {
    // Read once, before parsing, so every note of the batch carries the same time and parsing does
    // not count as lateness.
    const double arrivalTime = HostClock::seconds();
    for (const MidiPacket& packet : packets) {
        MidiPacketParser parser(packet);
        while (const std::optional<MidiNoteOn> noteOn = parser.nextNoteOn()) {
            // Relaxed order is enough, as the filter value stands alone and publishes no other
            // data.
            if (passesFilter(inputThreadFilterChannel_.load(std::memory_order_relaxed),
                             noteOn->channel)) {
                if (fastPathTrigger_.fire(noteOn->note))
                    qCDebug(Log::latency()).noquote()
                        << QStringLiteral("[MidiManager] note %1 started its prerolled song on "
                                          "the MIDI input thread %2 ms after arrival")
                               .arg(noteOn->note)
                               .arg(arrivalLatencyText(arrivalTime, HostClock::seconds()));
            }
            // Queued for filtered notes too, since postNoteOn() applies the filter itself. The
            // note is copied because the optional ends with this loop pass.
            QMetaObject::invokeMethod(
                this,
                [this, noteOn = *noteOn, arrivalTime] {
                    postNoteOn(noteOn.channel, noteOn.note, noteOn.velocity, arrivalTime);
                },
                Qt::QueuedConnection);
        }
    }
}

void MidiManager::postNoteOn(int channel, int note, int velocity, double arrivalTime) {
    // The filter may have changed while the call was queued: a note on channel 3 read under filter
    // 0 is dropped here if the filter is 5 by now.
    if (!passesFilter(filterChannel_, channel))
        return;
    // The trigger first: the notification's observers show or learn the note, none of them
    // waits.
    Q_EMIT noteOnReceived({channel, note, velocity}, arrivalTime);
    NotificationCenter::defaultCenter().post(NotificationName::midiNoteReceived,
                                             MidiNoteUserInfo::make(note, channel, velocity));
}

void MidiManager::showNoteInLog(const Notification& notification) {
    using namespace MidiNoteUserInfo;
    const std::optional<int> note = integerEntry(notification.userInfo, noteKey);
    const std::optional<int> channel = integerEntry(notification.userInfo, channelKey);
    if (!note || !channel)
        return;
    lastLog_ = QStringLiteral("Note ON: %1 (Ch: %2)").arg(*note).arg(*channel);
    Q_EMIT lastLogChanged();
}
