#pragma once

#include "sources/ISFDocument.h"
#include "sources/ISFShaderInfo.h"
#include "sources/ShaderFolder.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class GpuWorkPool;
class GpuWorkThread;
class ISFLibraryScan;
class ISFScene;
class ShaderProgram;
namespace ISFShaderCompiler {
struct Result;
}

// What a song that plays an ISF shader finds in the library.
struct ISFSceneLoad {
    enum class Status {
        // The scene is ready to draw.
        ready,
        // The listed file's program is loaded or compiled now; sceneFinished() follows.
        compiling,
        // The shader cannot play: it did not compile, or there is no GPU to compile it with.
        failed,
        // No listed shader has that name.
        notListed,
    };
    Status status = Status::notListed;
    std::shared_ptr<ISFScene> scene;
    // The listed file, when there is one.
    QString file;
    // Why it cannot play (failed, notListed); its first line says what is wrong.
    QString error;
};

// The ISF shader library: the performer's ISF files (".fs", ".isf", ".frag" in any letter case)
// in $XDG_DATA_HOME/Corvanel/ISF. Before initialize() a scan lists the files by name only; after
// it every scan reads each file's header, compiles it and draws a trial frame, and publishes the
// list in one step. The reading and translating run on the scan's own threads, the compiles and
// trial frames on a few GPU threads side by side. A shader that cannot be read, compiled or drawn
// is listed with its error and does not play. When scans overlap, only the one started last
// publishes (and the one before stops taking up its files). Compiled programs are kept in
// $XDG_CACHE_HOME/Corvanel/ISFCache (ISFProgramCache), so a shader already compiled on this GPU
// and driver skips compiling on the next scan.
//
// The list holds no programs the cache can give back (a program holds more than a megabyte): a
// song loads its shader's program when it first plays, on a GPU thread kept for songs, and keeps
// it for the next time. Nor does a song wait for a scan to finish: a listed shader that is not
// compiled yet is compiled at once on that thread, whatever the scan has still to do. Either
// way, sceneFinished() tells when the scene is ready, or why it cannot play.
//
// Shaders are named by their file name with its extension, so "Glow.fs" and "Glow.isf" are two
// shaders; a name without extension (as older songs store it) finds the first listed file of
// that base name in the order fs, isf, frag. Only listed files are ever loaded or removed.
// Main thread.
class ISFShaderManager final : public QObject {
    Q_OBJECT
public:
    // Creates the library and cache folders and lists the library by name.
    explicit ISFShaderManager(QObject* parent = nullptr);
    ~ISFShaderManager() override;

    static QString defaultStorageDirectory();
    static QString defaultCacheDirectory();
    // The extension is one of the library's, in any letter case.
    static bool isShaderFileName(const QString& fileName);
    // The GPU threads a scan compiles on, on a machine with that many processors.
    static int scanThreadCount(int processors);

    // Sorted by display name.
    const QList<ISFShaderInfo>& shaders() const { return shaders_; }
    bool isInitialized() const { return gpu_ != nullptr; }
    // A scan is under way; the list is that of the scan before.
    bool isScanning() const { return isScanning_; }
    QString storageDir() const { return folder_.path(); }

    // Starts the GPU threads and scans with metadata; later calls do nothing.
    void initialize();
    void scanShaders();
    // Copies an ISF file into the library and scans. A different file of the same name is
    // replaced only with Replace::yes.
    ShaderFolder::ImportResult
    importShader(const QString& path, ShaderFolder::Replace replace = ShaderFolder::Replace::no);
    // Deletes the listed file of that name and forgets it at once.
    void removeShader(const QString& id);
    // The scene of a listed shader, ready to draw; or that its program is being loaded or
    // compiled, on the songs' own thread; or why it cannot play.
    ISFSceneLoad loadScene(const QString& id);

Q_SIGNALS:
    void shadersChanged();
    void isScanningChanged();
    // A shader whose program loadScene() had to load or compile has it, or failed.
    void sceneFinished(const QString& file);

private:
    struct Compiled {
        ISFDocument document;
        // None when the shader failed, and when it is left to the cache.
        std::shared_ptr<const ShaderProgram> program;
        QList<QImage> importedImages;
        // Why it failed.
        std::optional<QString> error;
    };
    static Compiled compiledFrom(ISFShaderCompiler::Result& result);

    // The listed file that the name stands for; empty when none.
    QString resolve(const QString& id) const;
    void publish(quint64 scan, QList<ISFShaderInfo> shaders, QHash<QString, Compiled> compiled);
    void compileForSong(const QString& file);
    void setIsScanning(bool isScanning);

    ShaderFolder folder_;
    QString cacheDir_;
    std::unique_ptr<GpuWorkThread> songCompiles_;
    // The scan's GPU threads outlive the scan, whose reading threads hand them work.
    std::unique_ptr<GpuWorkPool> gpu_;
    std::unique_ptr<ISFLibraryScan> runningScan_;
    QList<ISFShaderInfo> shaders_;
    QHash<QString, Compiled> compiled_;
    // Files compiled at a song's request, not back yet.
    QSet<QString> compilingForSongs_;
    bool isScanning_ = false;
    quint64 latestScan_ = 0;
};
