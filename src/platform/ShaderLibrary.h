#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The GLSL sources shipped with the program: the "shaders" folder beside the executable, else
// the installed copy under <prefix>/share/corvanel/shaders.
namespace ShaderLibrary {

QStringList searchDirectories();

// The source of the named shader (a plain file name such as "fragment_main.frag"), with its
// includes expanded; on failure no value and a message in *error.
std::optional<QByteArray> source(const QString& name, QString* error);

// Replaces every line `#include "name"` of a GLSL text with the named file of the library
// (whose own includes are expanded too), so shaders share declarations such as the effect
// block. Line numbers in compiler messages stay those of the including text.
std::optional<QByteArray> expandIncludes(const QByteArray& text, QString* error);

} // namespace ShaderLibrary
