/*
 * Joins two mapping lists by parameter; ids play no part in the comparison.
 */
#include "audio/AudioMappingMerge.h"

#include <algorithm>

bool isParameterMapped(const QList<AudioMapping>& mappings, const QString& parameterID) {
    return std::any_of(mappings.cbegin(), mappings.cend(), [&](const AudioMapping& mapping) {
        return mapping.parameterID == parameterID;
    });
}

QList<AudioMapping> mergeAudioMappings(QList<AudioMapping> current,
                                       const QList<AudioMapping>& imported) {
    for (const AudioMapping& mapping : imported) {
        // Checks the growing list, not the original one: if two imported mappings share a
        // parameter, the second finds the first already added and is dropped.
        if (!isParameterMapped(current, mapping.parameterID))
            current.append(mapping);
    }
    return current;
}
