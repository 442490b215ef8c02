#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The GLSL sources shipped with the program: the "shaders" folder beside the executable, else
// the installed copy under <prefix>/share/corvanel/shaders.
namespace ShaderLibrary {

QStringList searchDirectories();

// The source of the named shader (a plain file name such as "fragment_main.frag"); on failure
// no value and a message in *error.
std::optional<QByteArray> source(const QString& name, QString* error);

} // namespace ShaderLibrary
