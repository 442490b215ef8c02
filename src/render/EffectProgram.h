#pragma once

#include "render/EffectProgramKey.h"

#include <QByteArray>
#include <QString>
#include <qopengl.h>

#include <memory>
#include <optional>

class ShaderProgram;

// One linked effect program, specialised on a key, with the locations of its uniforms outside
// the effect block. Build and destroy it on a thread with a context of the share group current.
class EffectProgram {
public:
    // The effect shader's texts as shipped, before any specialisation.
    struct Sources {
        QByteArray vertex;
        QByteArray fragment;

        // Read from the shader library; none and a message in *error when a file is missing.
        static std::optional<Sources> load(QString* error);
    };

    // Compiles the effect shader for the key; none and a message in *error on failure.
    static std::shared_ptr<const EffectProgram> build(const Sources& sources, EffectProgramKey key,
                                                      QString* error);
    ~EffectProgram();

    EffectProgramKey key() const { return key_; }
    GLuint id() const;
    GLint lumaWeightsLocation() const { return lumaWeightsLocation_; }
    GLint codeScaleLocation() const { return codeScaleLocation_; }

private:
    EffectProgram(EffectProgramKey key, std::unique_ptr<ShaderProgram> program);

    EffectProgramKey key_;
    std::unique_ptr<ShaderProgram> program_;
    GLint lumaWeightsLocation_ = -1;
    GLint codeScaleLocation_ = -1;
};
