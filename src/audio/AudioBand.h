#pragma once

#include <QString>

#include <optional>

// The band of the live audio levels that an audio mapping follows.
enum class AudioBand { bass, mid, high, rms };

QString rawValue(AudioBand band);
std::optional<AudioBand> audioBandFromRawValue(QStringView text);
