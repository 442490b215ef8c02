#pragma once

#include "platform/AudioInputCapture.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the "Audio Input" card offers: the inputs to listen to, the channels of the chosen one,
// and the range of the noise gate with the way its value reads.
class AudioInputChoices {
public:
    // One entry of the input picker, valued by the input's id; a divider has no label.
    struct Input {
        QString label;
        QString deviceID;
        bool isDivider() const { return label.isEmpty(); }
        bool operator==(const Input&) const = default;
    };

    static constexpr float smallestNoiseGate = 0.001f;
    static constexpr float largestNoiseGate = 0.1f;
    // The gate slider moves in steps of a tenth of the smallest gate: as good as continuous.
    static constexpr int noiseGateStepsPerUnit = 10000;

    // "System Default" (the empty id) and a divider, then "<name> (<n> ch)" for each input.
    static QList<Input> inputs(const QList<AudioInputCapture::Device>& devices);
    // The channels the chosen input offers, in the engine's order; none when the chosen input is
    // the system's default, is not listed, or has a single choice (one or two channels): then
    // there is nothing to pick.
    static QStringList channels(const QList<AudioInputCapture::Device>& devices,
                                const QString& selectedDeviceID);
    // The gate with three decimals ("0.010").
    static QString noiseGateText(float threshold);
    static int noiseGateStep(float threshold);
    static float noiseGateAtStep(int step);
};
