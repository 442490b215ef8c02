#pragma once

#include "sources/ISFDocument.h"
#include "sources/ISFShaderInfo.h"
#include "sources/ShaderFolder.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class GpuWorkThread;
class ISFScene;
class ShaderProgram;

// The ISF shader library: the performer's ISF files (".fs", ".isf", ".frag" in any letter case)
// in $XDG_DATA_HOME/Corvanel/ISF. Before initialize() a scan lists the files by name only; after
// it every scan reads each file's header, compiles it and draws a trial frame on a GPU thread of
// its own, and publishes the list in one step. A shader that cannot be read, compiled or drawn
// is listed with its error and draws nothing. When scans overlap, only the one started last
// publishes. Compiled programs are kept in $XDG_CACHE_HOME/Corvanel/ISFCache (ISFProgramCache),
// so a shader already compiled on this GPU and driver skips compiling on the next scan.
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

    // Sorted by display name.
    const QList<ISFShaderInfo>& shaders() const { return shaders_; }
    bool isInitialized() const { return gpuThread_ != nullptr; }
    // A scan is under way; the list is that of the scan before.
    bool isScanning() const { return isScanning_; }
    QString storageDir() const { return folder_.path(); }
    QString cacheDir() const { return cacheDir_; }

    // Starts the GPU thread and scans with metadata; later calls do nothing.
    void initialize();
    void scanShaders();
    // Copies an ISF file into the library and scans. A different file of the same name is
    // replaced only with Replace::yes.
    ShaderFolder::ImportResult
    importShader(const QString& path, ShaderFolder::Replace replace = ShaderFolder::Replace::no);
    // Deletes the listed file of that name and forgets it at once.
    void removeShader(const QString& id);
    // The scene of a listed shader, ready to draw (or to draw nothing when it did not compile);
    // none before initialize() and for a name that is not listed.
    std::shared_ptr<ISFScene> loadScene(const QString& id) const;

Q_SIGNALS:
    void shadersChanged();
    void isScanningChanged();

private:
    struct Compiled {
        ISFDocument document;
        std::shared_ptr<const ShaderProgram> program;
        QList<QImage> importedImages;
    };
    struct ScanResult;

    // The listed file that the name stands for; empty when none.
    QString resolve(const QString& id) const;
    void publish(quint64 scan, const std::shared_ptr<ScanResult>& result);
    void setIsScanning(bool isScanning);

    ShaderFolder folder_;
    QString cacheDir_;
    std::unique_ptr<GpuWorkThread> gpuThread_;
    QList<ISFShaderInfo> shaders_;
    QHash<QString, Compiled> compiled_;
    bool isScanning_ = false;
    quint64 latestScan_ = 0;
};
