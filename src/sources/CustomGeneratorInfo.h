#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// One custom generator kernel of the generators folder as the last compile run found it.
struct CustomGeneratorInfo {
    // The kernel file's name without its extension; its function is "generator_<kernelName>".
    QString kernelName;
    // From the sidecar, else the kernel name made readable ("myShader" → "My Shader").
    QString displayName;
    // Always four.
    QStringList parameterLabels;
    // The kernel reads the picture of the frame before at image unit 1.
    bool needsPreviousFrame = false;
    // Why the kernel has no program; absent when it compiled.
    std::optional<QString> compilationError;

    bool operator==(const CustomGeneratorInfo&) const = default;
};
