#include "triggers/MidiTriggerSource.h"

#include "platform/HostClock.h"
#include "platform/NotificationNames.h"
#include "triggers/MidiNoteUserInfo.h"

MidiTriggerSource::MidiTriggerSource(MidiManager& midiManager)
    : midiManager_(midiManager),
      cancellable_(NotificationCenter::defaultCenter().addObserver(
          NotificationName::midiNoteReceived, [this](const Notification& notification) {
              if (const std::optional<TriggerEvent> event = makeEvent(notification.userInfo))
                  subject_.send(*event);
          })) {}

std::optional<TriggerEvent> MidiTriggerSource::makeEvent(const QVariantMap& userInfo) {
    using namespace MidiNoteUserInfo;
    const std::optional<int> note = integerEntry(userInfo, noteKey);
    if (!note)
        return std::nullopt;
    return TriggerEvent{*note, integerEntry(userInfo, velocityKey).value_or(127),
                        integerEntry(userInfo, channelKey).value_or(0), TriggerSourceKind::midi,
                        arrivalTimeEntry(userInfo).value_or(HostClock::seconds())};
}
