#pragma once

#include "sources/CustomGeneratorInfo.h"
#include "sources/ShaderFolder.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class GpuWorkThread;
class ShaderProgram;

// The performer's own generators: GLSL compute kernels "<kernel>.comp" in the generators folder
// ($XDG_DATA_HOME/Corvanel/Generators), each with an optional sidecar "<kernel>.json" that names
// it (CustomGeneratorMetadata). Every rescan compiles every kernel, one after another, on a GPU
// thread of its own, and publishes the list with each kernel's compile result in one step, and
// the program of each kernel that compiled.
//
// When rescans overlap, only the one started last publishes. Main thread.
class CustomShaderManager final : public QObject {
    Q_OBJECT
public:
    static constexpr auto kernelExtension = ".comp";

    // Creates the folder and starts the first rescan.
    explicit CustomShaderManager(QObject* parent = nullptr);
    ~CustomShaderManager() override;

    static QString defaultGeneratorsDirectory();

    // Sorted by display name (code-point order; equal names keep the folder's order).
    const QList<CustomGeneratorInfo>& customGenerators() const { return customGenerators_; }
    // A rescan is under way; the list is that of the run before.
    bool isCompiling() const { return isCompiling_; }
    // The program of a kernel that compiled; null for any other name.
    std::shared_ptr<const ShaderProgram> compiledLibrary(const QString& kernelName) const;
    QString generatorsDirectory() const { return folder_.path(); }

    // The first entry of that kernel name.
    std::optional<CustomGeneratorInfo> infoForKernel(const QString& kernelName) const;

    void rescan();
    // Copies a kernel file, and the sidecar beside it when there is one, into the folder, then
    // rescans. Only ".comp" files whose name is a kernel name (in any letter case of the
    // extension: the copy gets ".comp"). A different file of the same name is replaced only
    // with Replace::yes.
    ShaderFolder::ImportResult
    importShader(const QString& path, ShaderFolder::Replace replace = ShaderFolder::Replace::no);
    // Deletes the kernel's file and sidecar and forgets it at once. A source already drawing it
    // keeps its program.
    void removeShader(const QString& kernelName);

Q_SIGNALS:
    void customGeneratorsChanged();
    void isCompilingChanged();

private:
    struct RunResult;
    void setIsCompiling(bool isCompiling);
    void publish(quint64 run, const std::shared_ptr<RunResult>& result);

    ShaderFolder folder_;
    std::unique_ptr<GpuWorkThread> gpuThread_;
    QList<CustomGeneratorInfo> customGenerators_;
    QHash<QString, std::shared_ptr<const ShaderProgram>> compiledLibraries_;
    bool isCompiling_ = false;
    quint64 latestRun_ = 0;
};
