#pragma once

#include "audio/AudioMapping.h"

#include <QList>

// Whether one of `mappings` drives the parameter.
bool isParameterMapped(const QList<AudioMapping>& mappings, const QString& parameterID);

// Adds to `current` each of `imported`, in order, whose parameter is not mapped yet: mappings
// already there win, and of several imported for one parameter the first wins.
QList<AudioMapping> mergeAudioMappings(QList<AudioMapping> current,
                                       const QList<AudioMapping>& imported);
