/*
 * Puts the shared preamble in front of a kernel's text and compiles the two as one compute
 * program. Custom text can go straight to build(), while builtIn() reads a shipped kernel's text
 * from the library, compiles it through build() and keeps the result in a table shared by the
 * whole process.
 */
#include "sources/GeneratorKernels.h"

#include "platform/ShaderLibrary.h"
#include "platform/ShaderProgram.h"

#include <QHash>
#include <QRegularExpression>

#include <mutex>

namespace GeneratorKernels {

std::unique_ptr<ShaderProgram> build(const QString& name, const QByteArray& kernelText,
                                     QString* error) {
    const auto preamble = ShaderLibrary::source(QStringLiteral("generator_preamble.glsl"), error);
    if (!preamble)
        return nullptr;
    // #line keeps the compiler's line numbers those of the kernel's own text.
    const QByteArray text = *preamble + "\n#line 1\n" + kernelText;
    return ShaderProgram::build({{name + QStringLiteral(".comp"), text}}, error);
}

BuiltIn builtIn(const QString& kernelName) {
    // Never destroyed: the programs belong to the share group, which outlives every source.
    static auto* const programs = new QHash<QString, BuiltIn>;
    static std::mutex mutex;
    // Held through the compile as well, so two threads asking for the same new name cannot both
    // build it.
    std::lock_guard lock(mutex);
    if (const auto cached = programs->constFind(kernelName); cached != programs->constEnd())
        return *cached;

    BuiltIn made;
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QString name = QStringLiteral("generator_") + kernelName;
    if (identifier.match(kernelName).hasMatch()) {
        const auto text = ShaderLibrary::source(name + QStringLiteral(".comp"), &made.error);
        made.isFound = text.has_value();
        if (text)
            made.program = build(name, *text, &made.error);
    }
    // Failures are stored too: a missing or broken kernel gives the same error again without
    // another compile.
    programs->insert(kernelName, made);
    return made;
}

} // namespace GeneratorKernels
