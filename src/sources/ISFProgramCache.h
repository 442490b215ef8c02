#pragma once

#include "platform/ShaderProgram.h"

#include <QString>

#include <memory>
#include <vector>

// The translated ISF shaders, kept as the driver's program binaries in the cache folder so that
// a shader compiles once per GPU and driver, not at every start. A program is kept once it has
// proved itself (its trial frame was drawn), so a program from the cache needs no trial again.
// An entry is named by a hash of the translated sources, the renderer and the driver version;
// one the driver refuses (another driver made it, or it is damaged) is compiled again and
// replaced. Losing the folder costs only time.
//
// Use with a context of the share group current.
class ISFProgramCache {
public:
    static constexpr qint64 entrySizeLimit = 32 * 1024 * 1024;

    explicit ISFProgramCache(QString folder);

    struct Built {
        std::unique_ptr<ShaderProgram> program;
        bool isFromCache = false;
    };
    // The program of the sources, from the cache when it holds one, else compiled. On a compile
    // failure no program, and *error says why.
    Built build(const std::vector<ShaderProgram::Source>& sources, QString* error) const;
    // Keeps the program of the sources for the next build(); false when the driver keeps no
    // binaries or the folder cannot be written (the next build compiles again).
    bool keep(const std::vector<ShaderProgram::Source>& sources,
              const ShaderProgram& program) const;
    // Where the program of these sources is kept for the current context's driver.
    QString entryPath(const std::vector<ShaderProgram::Source>& sources) const;

private:
    QString folder_;
};
