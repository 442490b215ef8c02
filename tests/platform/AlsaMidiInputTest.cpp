/*
 * Runs the MIDI input against a real ALSA sequencer, with a second client in the same process
 * playing the controller. The order matters: the input opens and connects first, the controller
 * appears later, and setupChanged must report it before connectAllSources is called again. The
 * note is sent only after that, since an event sent to subscribers reaches no one before the
 * subscription exists.
 */
#include "platform/AlsaMidiInput.h"
#include "support/WaitUntil.h"

#include <QTest>

#include <alsa/asoundlib.h>

#include <gtest/gtest.h>

#include <mutex>

namespace {

// A second sequencer client with one readable port: a controller plugged in while running.
class VirtualController {
public:
    VirtualController() {
        if (snd_seq_open(&sequencer_, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) {
            // Null tells the destructor that there is nothing to close. sendNoteOn needs an open
            // sequencer.
            sequencer_ = nullptr;
            return;
        }
        snd_seq_set_client_name(sequencer_, "Test Controller");
        // READ together with SUBS_READ lets other clients subscribe to this port, which the input
        // needs in order to connect to it.
        port_ = snd_seq_create_simple_port(sequencer_, "Test Controller Out",
                                           SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                           SND_SEQ_PORT_TYPE_MIDI_GENERIC);
    }
    ~VirtualController() {
        if (sequencer_)
            snd_seq_close(sequencer_);
    }

    // Addresses the event to the port's subscribers and sends it at once: set_direct bypasses the
    // queues and output_direct the output buffer, so no drain call is needed.
    void sendNoteOn(int channel, int note, int velocity) {
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        snd_seq_ev_set_source(&event, port_);
        snd_seq_ev_set_subs(&event);
        snd_seq_ev_set_direct(&event);
        snd_seq_ev_set_noteon(&event, channel, note, velocity);
        snd_seq_event_output_direct(sequencer_, &event);
    }

private:
    snd_seq_t* sequencer_ = nullptr;
    int port_ = -1;
};

} // namespace

// Runs where an ALSA sequencer exists; machines without one (no MIDI kernel support) skip it.
TEST(AlsaMidiInputTest, ConnectsAControllerPluggedInWhileRunningAndReceivesItsNotes) {
    // The handlers may run on another thread than the test, so the bytes are guarded by this mutex
    // and the change counter is atomic.
    std::mutex mutex;
    std::vector<std::uint8_t> received;
    std::atomic<int> setupChanges = 0;
    // Declared after the data its handlers refer to, so it is destroyed before them.
    AlsaMidiInput input;
    MidiInput::Handlers handlers;
    handlers.packetsReceived = [&](MidiPacketList packets) {
        std::lock_guard lock(mutex);
        for (const MidiPacket& packet : packets)
            received.insert(received.end(), packet.begin(), packet.end());
    };
    handlers.setupChanged = [&] { ++setupChanges; };
    if (!input.open("VideoTriggerClient", "VideoTriggerInput", std::move(handlers)))
        GTEST_SKIP() << "no ALSA sequencer on this machine";

    const QStringList before = input.connectAllSources();
    VirtualController controller;
    ASSERT_TRUE(waitUntil([&] { return bool(setupChanges > 0); }, 5000));
    const QStringList after = input.connectAllSources();
    EXPECT_FALSE(before.contains("Test Controller Out"));
    EXPECT_TRUE(after.contains("Test Controller Out"));

    controller.sendNoteOn(2, 60, 100);
    // Copies under the lock, so that each poll compares a stable snapshot.
    const auto receivedBytes = [&] {
        std::lock_guard lock(mutex);
        return received;
    };
    // 0x92 is note-on, 0x90, with channel 2 in the low four bits; the note and the velocity
    // follow.
    ASSERT_EVENTUALLY_EQ(receivedBytes(), (std::vector<std::uint8_t>{0x92, 60, 100}), 5000);
}
