#pragma once

#include "sources/GeneratorType.h"

#include <QStringList>

// The names of a built-in generator's four parameters, in parameter order, as the song's MIDI
// tab lists them.
QStringList generatorParameterLabels(GeneratorType type);
