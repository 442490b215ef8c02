#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The GLSL sources shipped with the program: the "shaders" folder beside the executable, else
// the installed copy under <prefix>/share/corvanel/shaders.
namespace ShaderLibrary {

QStringList searchDirectories();

// Texts that the program makes rather than ships (such as the effect block's declaration, made
// from the effect catalogue), by the file name that shaders include them by. They take the place
// of a library file of the same name.
using GeneratedFiles = QHash<QString, QByteArray>;

// The source of the named shader (a plain file name such as "fragment_main.frag"), with its
// includes expanded; on failure no value and a message in *error.
std::optional<QByteArray> source(const QString& name, QString* error,
                                 const GeneratedFiles& generated = {});

// Replaces every line `#include "name"` of a GLSL text with the named generated text or file of
// the library (whose own includes are expanded too), so shaders share declarations such as the
// effect block. Line numbers in compiler messages stay those of the including text.
std::optional<QByteArray> expandIncludes(const QByteArray& text, QString* error,
                                         const GeneratedFiles& generated = {});

} // namespace ShaderLibrary
