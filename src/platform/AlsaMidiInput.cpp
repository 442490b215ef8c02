/*
 * Receives MIDI through the ALSA sequencer on a thread of its own. open creates the client, its
 * port, the decoder and the wake descriptor, then starts run, which sleeps in poll until events
 * arrive or the destructor writes to that descriptor. Each wake-up drains the queue through
 * readPendingEvents and then calls the handlers on that same thread, packets before the setup
 * change. The mutex keeps connectAllSources and the reading thread from using the sequencer handle
 * at once; it is not held while poll waits or a handler runs.
 */
#include "platform/AlsaMidiInput.h"

#include "platform/Log.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// The largest message we pass on; longer system-exclusive messages are dropped.
constexpr long decodeBufferSize = 256;

// The source is tested before the type, because another client can send an event with one of these
// type numbers; only the system's announce port speaks for the setup.
bool isSetupChange(const snd_seq_event_t& event) {
    if (event.source.client != SND_SEQ_CLIENT_SYSTEM ||
        event.source.port != SND_SEQ_PORT_SYSTEM_ANNOUNCE)
        return false;
    switch (event.type) {
    case SND_SEQ_EVENT_CLIENT_START:
    case SND_SEQ_EVENT_CLIENT_EXIT:
    case SND_SEQ_EVENT_CLIENT_CHANGE:
    case SND_SEQ_EVENT_PORT_START:
    case SND_SEQ_EVENT_PORT_EXIT:
    case SND_SEQ_EVENT_PORT_CHANGE:
        return true;
    default:
        return false;
    }
}

} // namespace

AlsaMidiInput::~AlsaMidiInput() {
    if (thread_.joinable()) {
        // The write makes the eventfd readable and so ends the poll, which has no timeout. The
        // join comes before close because the thread uses the handle and the decoder until it
        // returns.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
        thread_.join();
    }
    close();
}

bool AlsaMidiInput::open(const QString& clientName, const QString& portName, Handlers handlers) {
    std::lock_guard lock(mutex_);
    // Non-blocking mode makes snd_seq_event_input return an error once the queue is empty, which
    // is how the loop in readPendingEvents ends.
    int result = snd_seq_open(&sequencer_, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
    if (result < 0) {
        sequencer_ = nullptr;
        qCInfo(Log::general).noquote()
            << QStringLiteral("MIDI input unavailable: %1").arg(snd_strerror(result));
        return false;
    }
    snd_seq_set_client_name(sequencer_, clientName.toUtf8().constData());
    port_ =
        snd_seq_create_simple_port(sequencer_, portName.toUtf8().constData(),
                                   SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                   SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    // The first failure is carried along in result: without a port no decoder is made, and without
    // either no eventfd. If only the eventfd fails, the reason is in errno, negated to match
    // ALSA's error numbers.
    result = port_ < 0 ? port_ : snd_midi_event_new(decodeBufferSize, &decoder_);
    wakeFd_ = result < 0 ? -1 : ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (result < 0 || wakeFd_ < 0) {
        qCWarning(Log::general).noquote()
            << QStringLiteral("MIDI input port could not be created: %1")
                   .arg(snd_strerror(result < 0 ? result : -errno));
        close();
        return false;
    }
    // Whole messages, each with its status byte, so that every packet stands on its own.
    snd_midi_event_no_status(decoder_, 1);
    // The announcements tell when clients and ports come and go.
    snd_seq_connect_from(sequencer_, port_, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE);
    // Stored before the thread exists, so run can read the handlers without the lock.
    handlers_ = std::move(handlers);
    thread_ = std::thread(&AlsaMidiInput::run, this);
    return true;
}

// Takes no lock itself: open calls it with the mutex already held, and the destructor calls it
// after the join. Each resource is tested first, so it can undo an open that got only halfway, and
// the reset fields make a second call do nothing.
void AlsaMidiInput::close() {
    if (decoder_)
        snd_midi_event_free(decoder_);
    if (sequencer_)
        snd_seq_close(sequencer_);
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
    decoder_ = nullptr;
    sequencer_ = nullptr;
    wakeFd_ = -1;
}

QStringList AlsaMidiInput::connectAllSources() {
    std::lock_guard lock(mutex_);
    QStringList names;
    if (!sequencer_)
        return names;
    const int ownClient = snd_seq_client_id(sequencer_);
    snd_seq_client_info_t* client;
    snd_seq_port_info_t* port;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    // The query looks for the next client above the given number, so -1 starts at the first. The
    // port query below is restarted the same way for each client.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(sequencer_, client) >= 0) {
        const int clientId = snd_seq_client_info_get_client(client);
        if (clientId == SND_SEQ_CLIENT_SYSTEM || clientId == ownClient)
            continue;
        snd_seq_port_info_set_client(port, clientId);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(sequencer_, port) >= 0) {
            const unsigned capability = snd_seq_port_info_get_capability(port);
            constexpr unsigned readable = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
            if ((capability & readable) != readable || (capability & SND_SEQ_PORT_CAP_NO_EXPORT))
                continue;
            QString name = QString::fromUtf8(snd_seq_port_info_get_name(port));
            if (name.isEmpty())
                name = QString::fromUtf8(snd_seq_client_info_get_name(client));
            names << name;
            // A port connected by an earlier scan answers "busy": it stays connected.
            snd_seq_connect_from(sequencer_, port_, clientId, snd_seq_port_info_get_port(port));
        }
    }
    return names;
}

void AlsaMidiInput::run() {
    std::vector<pollfd> descriptors;
    {
        std::lock_guard lock(mutex_);
        descriptors.resize(snd_seq_poll_descriptors_count(sequencer_, POLLIN));
        snd_seq_poll_descriptors(sequencer_, descriptors.data(), descriptors.size(), POLLIN);
    }
    // The wake descriptor goes last, where the loop finds it with back().
    descriptors.push_back({wakeFd_, POLLIN, 0});
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> ends;
    std::vector<MidiPacket> packets;
    for (;;) {
        if (::poll(descriptors.data(), descriptors.size(), -1) < 0 && errno != EINTR)
            return;
        if (descriptors.back().revents & POLLIN)
            return;
        const bool hasSetupChanged = readPendingEvents(bytes, ends);
        packets.clear();
        std::size_t begin = 0;
        // The ends are offsets rather than pointers, since bytes may move in memory while it
        // grows. Messages of 3, 3 and 2 bytes give the ends 3, 6 and 8, and so packets that begin
        // at 0, 3 and 6.
        for (const std::size_t end : ends) {
            packets.emplace_back(bytes.data() + begin, end - begin);
            begin = end;
        }
        if (!packets.empty() && handlers_.packetsReceived)
            handlers_.packetsReceived(packets);
        if (hasSetupChanged && handlers_.setupChanged)
            handlers_.setupChanged();
    }
}

bool AlsaMidiInput::readPendingEvents(std::vector<std::uint8_t>& bytes,
                                      std::vector<std::size_t>& ends) {
    std::lock_guard lock(mutex_);
    bytes.clear();
    ends.clear();
    bool hasSetupChanged = false;
    unsigned char message[decodeBufferSize];
    for (;;) {
        snd_seq_event_t* event = nullptr;
        const int result = snd_seq_event_input(sequencer_, &event);
        if (result == -ENOSPC) // the input overran: what was lost is gone, read on
            continue;
        if (result < 0 || !event)
            break;
        if (isSetupChange(*event)) {
            hasSetupChanged = true;
            continue;
        }
        snd_midi_event_reset_decode(decoder_);
        const long length = snd_midi_event_decode(decoder_, message, sizeof message, event);
        if (length <= 0) // not a MIDI message (or one too long to pass on)
            continue;
        bytes.insert(bytes.end(), message, message + length);
        ends.push_back(bytes.size());
    }
    return hasSetupChanged;
}
