#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A linked GLSL program. Build and destroy it on a thread whose 4.3 core context is current
// (the program belongs to that context's share group). The stage of each source follows its
// name: ".vert" vertex, ".frag" fragment, ".comp" compute.
class ShaderProgram {
public:
    struct Source {
        QString name;
        QByteArray text;
    };

    // Compiles and links the sources. On failure no program, and *error names the shader and
    // carries the compiler's or linker's log.
    static std::unique_ptr<ShaderProgram> build(const std::vector<Source>& sources, QString* error);
    // The same, with the sources taken from the shipped shader folder by name.
    static std::unique_ptr<ShaderProgram> fromLibrary(const QStringList& names, QString* error);

    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    unsigned id() const { return id_; }

private:
    explicit ShaderProgram(unsigned id) : id_(id) {}
    unsigned id_;
};
