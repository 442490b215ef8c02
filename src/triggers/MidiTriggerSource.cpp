/*
 * Forwards each noteOnReceived() as a trigger event through the publisher that eventPublisher()
 * hands out, keeping the arrival time taken on the input thread.
 */
#include "triggers/MidiTriggerSource.h"

#include "triggers/MidiManager.h"

MidiTriggerSource::MidiTriggerSource(MidiManager& midiManager, QObject* parent)
    : QObject(parent), midiManager_(midiManager) {
    connect(&midiManager_, &MidiManager::noteOnReceived, this,
            [this](const MidiNoteOn& noteOn, double arrivalTime) {
                subject_.send({noteOn.note, noteOn.velocity, noteOn.channel,
                               TriggerSourceKind::midi, arrivalTime});
            });
}
