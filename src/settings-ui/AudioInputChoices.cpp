/*
 * Works out what the audio input card offers, from the device list and the chosen id, without
 * touching widgets or the engine. It also converts the noise gate between its float value and
 * whole slider steps.
 */
#include "settings-ui/AudioInputChoices.h"

#include "audio/AudioChannelChoice.h"

#include <cmath>

QList<AudioInputChoices::Input>
AudioInputChoices::inputs(const QList<AudioInputCapture::Device>& devices) {
    // The second, empty entry is the divider: isDivider goes by the empty label.
    QList<Input> items{{QStringLiteral("System Default"), QString()}, {}};
    for (const AudioInputCapture::Device& device : devices)
        items.append(
            {QStringLiteral("%1 (%2 ch)").arg(device.name).arg(device.channelCount), device.id});
    return items;
}

QStringList AudioInputChoices::channels(const QList<AudioInputCapture::Device>& devices,
                                        const QString& selectedDeviceID) {
    if (selectedDeviceID.isEmpty())
        return {};
    for (const AudioInputCapture::Device& device : devices) {
        if (device.id != selectedDeviceID)
            continue;
        const QStringList labels = AudioChannelChoice::labels(device.channelCount);
        return labels.size() > 1 ? labels : QStringList();
    }
    return {};
}

QString AudioInputChoices::noiseGateText(float threshold) {
    return QString::asprintf("%.3f", double(threshold));
}

int AudioInputChoices::noiseGateStep(float threshold) {
    // Rounding matters because 0.01f is slightly below 0.01: times 10000 it gives about 99.999998,
    // which truncation would turn into 99 instead of 100.
    return int(std::lround(double(threshold) * noiseGateStepsPerUnit));
}

float AudioInputChoices::noiseGateAtStep(int step) {
    return float(double(step) / noiseGateStepsPerUnit);
}
