#include "audio/AudioMappingMerge.h"

#include <algorithm>

QList<AudioMapping> mergeAudioMappings(QList<AudioMapping> current,
                                       const QList<AudioMapping>& imported) {
    for (const AudioMapping& mapping : imported) {
        const bool mapped = std::any_of(current.cbegin(), current.cend(), [&](const auto& other) {
            return other.parameterID == mapping.parameterID;
        });
        if (!mapped)
            current.append(mapping);
    }
    return current;
}
