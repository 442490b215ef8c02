#pragma once

#include "audio/AudioMapping.h"

#include <QList>

// The audio-reactive engine's list of mappings, as a project file carries it: read when a
// project is saved, replaced when a loaded project holds one. Replacing the list does not store
// it in the settings; only the engine's own save does.
class AudioMappingList {
public:
    virtual ~AudioMappingList() = default;

    virtual QList<AudioMapping> mappings() const = 0;
    virtual void setMappings(const QList<AudioMapping>& mappings) = 0;
};
