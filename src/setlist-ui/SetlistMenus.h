#pragma once

#include "sources/CustomGeneratorInfo.h"
#include "sources/GeneratorType.h"
#include "sources/ISFShaderInfo.h"

#include <QList>
#include <QObject>
#include <QString>

class CustomShaderManager;
class ISFShaderManager;
struct Song;

// One entry of a menu that chooses what a song plays.
struct SetlistMenuEntry {
    enum class Kind { divider, videoFiles, builtInGenerator, customGenerator, isfShader };

    Kind kind = Kind::divider;
    QString title;
    QString symbol;
    GeneratorType generator = GeneratorType::noiseField; // of a built-in generator entry
    QString name; // the kernel name of a custom generator, the id of an ISF shader
    bool isCheckable = false;
    bool isChecked = false;

    bool operator==(const SetlistMenuEntry&) const = default;
};

// What the setlist's two source menus offer, following the performer's shaders as the shader
// managers list them (a kernel imported while the window is open is offered from then on):
// - Quick Add's Add menu: video files, the built-in generators, then the custom kernels that
//   compiled and last the ISF shaders the library compiled that make pictures of their own (no
//   filters, no transitions). Each of the last two sections follows a divider whenever its
//   manager lists anything, also when nothing there compiled.
// - A song's Source menu: another video file, a built-in generator, or a custom kernel that
//   compiled (after a divider only when one did), with the song's own source checked. ISF
//   shaders are not offered there.
// Main thread.
class SetlistMenus : public QObject {
    Q_OBJECT

public:
    SetlistMenus(const CustomShaderManager& customShaders, const ISFShaderManager& isfShaders,
                 QObject* parent = nullptr);

    QList<SetlistMenuEntry> addMenu() const;
    QList<SetlistMenuEntry> sourceMenu(const Song& song) const;

    // The same rules over given lists.
    static QList<SetlistMenuEntry> addMenuEntries(const QList<CustomGeneratorInfo>& customShaders,
                                                  const QList<ISFShaderInfo>& isfShaders);
    static QList<SetlistMenuEntry>
    sourceMenuEntries(const Song& song, const QList<CustomGeneratorInfo>& customShaders);

Q_SIGNALS:
    // A shader list changed: the menus made from now on differ.
    void changed();

private:
    const CustomShaderManager& customShaders_;
    const ISFShaderManager& isfShaders_;
};
