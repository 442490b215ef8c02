#pragma once

#include "platform/MidiInput.h"

#include <mutex>
#include <thread>
#include <vector>

// ALSA's sequencer and MIDI event decoder (snd_seq_t, snd_midi_event_t), named here without its
// headers: only AlsaMidiInput.cpp includes ALSA.
struct _snd_seq;
struct snd_midi_event;

// MIDI input over the ALSA sequencer: a client with one writable port, subscribed to every
// readable port of the other clients and to the system's announcements, so that a controller
// plugged in while running is noticed. A thread polls the sequencer and hands each event to the
// packet handler as the raw MIDI bytes of one message.
class AlsaMidiInput final : public MidiInput {
public:
    AlsaMidiInput() = default;
    ~AlsaMidiInput() override;
    AlsaMidiInput(const AlsaMidiInput&) = delete;
    AlsaMidiInput& operator=(const AlsaMidiInput&) = delete;

    bool open(const QString& clientName, const QString& portName, Handlers handlers) override;
    QStringList connectAllSources() override;

private:
    void run();
    // Drains the sequencer's pending events into packets; true when the setup changed.
    bool readPendingEvents(std::vector<std::uint8_t>& bytes, std::vector<std::size_t>& ends);
    void close();

    std::mutex mutex_; // guards every call on the sequencer handle
    _snd_seq* sequencer_ = nullptr;
    snd_midi_event* decoder_ = nullptr;
    int port_ = -1;
    int wakeFd_ = -1;
    Handlers handlers_;
    std::thread thread_;
};
