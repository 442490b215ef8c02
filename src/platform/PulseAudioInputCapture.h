#pragma once

#include "platform/AudioInputCapture.h"

#include <memory>

class PulseAudioRecording;

// The capture over the PulseAudio sound server (the desktop's own, or PipeWire's server that
// speaks its protocol). Its inputs are the server's sources, the monitors of its outputs among
// them (what the machine plays); the system default is the server's default source, whatever
// that is. Each listing and each start makes a connection of its own, so a server started after
// the program is found at the next one. The samples arrive on the connection's own thread, as
// 32-bit floats, converted by the server from whatever the source records.
class PulseAudioInputCapture final : public AudioInputCapture {
    Q_OBJECT
public:
    explicit PulseAudioInputCapture(QObject* parent = nullptr);
    ~PulseAudioInputCapture() override;

    DeviceList devices() const override;
    Started start(const QString& deviceID, SamplesHandler handler) override;
    void stop() override;

private:
    void lost(int generation);

    std::unique_ptr<PulseAudioRecording> recording_;
    // Counts the captures started, so that news of a stopped one is ignored.
    int generation_ = 0;
};
