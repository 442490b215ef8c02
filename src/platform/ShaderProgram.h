#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// A linked GLSL program. Build it on a thread whose 4.3 core context is current (the program
// belongs to that context's share group). Dropped where no context is current (the main thread
// letting go of a user shader), it waits in GpuGarbage for the next render thread. The stage of
// each source follows its name: ".vert" vertex, ".frag" fragment, ".comp" compute.
class ShaderProgram {
public:
    struct Source {
        QString name;
        QByteArray text;
        // GL_VERTEX_SHADER, GL_FRAGMENT_SHADER or GL_COMPUTE_SHADER; 0 takes the stage from the
        // name (a user's file keeps its own name in messages).
        unsigned stage = 0;
    };

    // Compiles and links the sources. On failure no program, and *error names the shader and
    // carries the compiler's or linker's log.
    static std::unique_ptr<ShaderProgram> build(const std::vector<Source>& sources, QString* error);
    // The same, with the sources taken from the shipped shader folder by name.
    static std::unique_ptr<ShaderProgram> fromLibrary(const QStringList& names, QString* error);

    // A linked program as the driver stores it, to skip compiling next time.
    struct Binary {
        unsigned format = 0;
        QByteArray bytes;
    };
    // None when the driver keeps no binaries.
    std::optional<Binary> binary() const;
    // A program from an earlier binary(); none when the driver does not take it (another driver
    // or version made it, or the bytes are damaged).
    static std::unique_ptr<ShaderProgram> fromBinary(const Binary& binary);

    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    unsigned id() const { return id_; }

private:
    explicit ShaderProgram(unsigned id) : id_(id) {}
    unsigned id_;
};
