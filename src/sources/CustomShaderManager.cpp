/*
 * Keeps the list of custom kernels and their programs in step with a folder. A rescan lists the
 * folder and reads the sidecars on the calling thread, then posts all compiling as one piece of
 * work to the GPU thread, which sends the finished result back to the main thread. The members are
 * changed only on the main thread, so they need no lock; the worker uses copies of the jobs and a
 * result of its own. Importing ends in a rescan, while removing edits the list directly.
 */
#include "sources/CustomShaderManager.h"

#include "platform/GpuWorkThread.h"
#include "platform/MainThread.h"
#include "sources/CustomKernelCompiler.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include <algorithm>

// What one run found: an entry for each kernel, failed ones too, and programs only for those that
// compiled. The GPU thread fills it and does not touch it again after handing it over.
struct CustomShaderManager::RunResult {
    QList<CustomGeneratorInfo> generators;
    QHash<QString, std::shared_ptr<const ShaderProgram>> programs;
};

CustomShaderManager::CustomShaderManager(QObject* parent)
    : QObject(parent), folder_(defaultGeneratorsDirectory()),
      gpuThread_(std::make_unique<GpuWorkThread>()) {
    // The folder has to exist before the first scan lists it.
    folder_.ensureExists();
    rescan();
}

// Defined here because deleting the GPU thread object needs its full type, which the header only
// declares.
CustomShaderManager::~CustomShaderManager() = default;

QString CustomShaderManager::defaultGeneratorsDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Corvanel/Generators");
}

std::shared_ptr<const ShaderProgram>
CustomShaderManager::compiledLibrary(const QString& kernelName) const {
    return compiledLibraries_.value(kernelName);
}

std::optional<CustomGeneratorInfo>
CustomShaderManager::infoForKernel(const QString& kernelName) const {
    for (const CustomGeneratorInfo& info : customGenerators_) {
        if (info.kernelName == kernelName)
            return info;
    }
    return std::nullopt;
}

void CustomShaderManager::rescan() {
    setIsCompiling(true);
    const auto names = folder_.listFiles();
    // When the folder cannot be listed, the kernels and programs known so far stay.
    if (!names) {
        setIsCompiling(false);
        return;
    }
    std::vector<CustomKernelCompiler::Job> jobs;
    const QString extension = QString::fromLatin1(kernelExtension);
    for (const QString& name : *names) {
        // This test minds letter case and passes over the sidecars; "wave.comp" gives the kernel
        // name "wave".
        if (!name.endsWith(extension))
            continue;
        const QString kernelName = name.chopped(extension.size());
        jobs.push_back({kernelName, folder_.filePath(name),
                        CustomGeneratorMetadata::load(folder_.path(), kernelName)});
    }

    // Numbers the runs so that publish() can tell the newest: if run 5 starts while run 4
    // compiles, latestRun_ is 5 and the result of run 4 is dropped.
    const quint64 run = ++latestRun_;
    // The manager may be gone before the run ends. The worker only carries this pointer along; it
    // is tested and used on the main thread, where the manager lives, so it cannot vanish between
    // the test and the call.
    QPointer<CustomShaderManager> manager(this);
    gpuThread_->post([jobs = std::move(jobs), run, manager](QOpenGLFunctions_4_3_Core* gl) {
        auto result = std::make_shared<RunResult>();
        for (const CustomKernelCompiler::Job& job : jobs) {
            CustomKernelCompiler::Result compiled = CustomKernelCompiler::compile(gl, job);
            if (compiled.program)
                result->programs.insert(job.kernelName, std::move(compiled.program));
            result->generators << compiled.info;
        }
        std::stable_sort(result->generators.begin(), result->generators.end(),
                         [](const CustomGeneratorInfo& a, const CustomGeneratorInfo& b) {
                             return a.displayName < b.displayName;
                         });
        runOnMainThread([manager, run, result] {
            if (manager)
                manager->publish(run, result);
        });
    });
}

void CustomShaderManager::publish(quint64 run, const std::shared_ptr<RunResult>& result) {
    // A run that a later rescan overtook has nothing to say.
    if (run != latestRun_)
        return;
    // List and programs are both replaced before the signal, so a handler that looks up a program
    // for a new entry finds the one from the same run. isCompiling() is still true during that
    // signal.
    customGenerators_ = result->generators;
    compiledLibraries_ = result->programs;
    Q_EMIT customGeneratorsChanged();
    setIsCompiling(false);
}

ShaderFolder::ImportResult CustomShaderManager::importShader(const QString& path,
                                                             ShaderFolder::Replace replace) {
    const QFileInfo file(path);
    // Drops the dot, since suffix() returns the extension without one.
    const QString extension = QString::fromLatin1(kernelExtension).mid(1);
    if (file.suffix().compare(extension, Qt::CaseInsensitive) != 0)
        return {ShaderFolder::ImportOutcome::failed,
                QStringLiteral("Only GLSL compute kernels (.comp) can be imported.")};
    // Only the last extension is taken off: "my.wave.comp" leaves "my.wave", which the name check
    // refuses because of the dot.
    const QString kernelName = file.completeBaseName();
    if (!CustomKernelCompiler::isKernelName(kernelName))
        return {ShaderFolder::ImportOutcome::failed,
                QStringLiteral("\"%1\" cannot name a kernel: use letters, digits and underscores, "
                               "not starting with a digit.")
                    .arg(kernelName)};
    // The copy gets the lower-case extension because rescan() would not list "Wave.COMP".
    ShaderFolder::ImportResult result =
        folder_.importFile(path, kernelName + QString::fromLatin1(kernelExtension), replace);
    if (result.outcome != ShaderFolder::ImportOutcome::imported)
        return result;
    const QString sidecar = file.dir().filePath(kernelName + QStringLiteral(".json"));
    if (QFileInfo::exists(sidecar)) {
        result = folder_.importFile(sidecar, kernelName + QStringLiteral(".json"), replace);
        if (result.outcome != ShaderFolder::ImportOutcome::imported)
            return result;
    }
    rescan();
    return result;
}

void CustomShaderManager::removeShader(const QString& kernelName) {
    // Only a listed kernel's files are deleted.
    if (!infoForKernel(kernelName))
        return;
    QFile::remove(folder_.filePath(kernelName + QString::fromLatin1(kernelExtension)));
    // A kernel without a sidecar is normal, so the result of this call is not looked at.
    QFile::remove(folder_.filePath(kernelName + QStringLiteral(".json")));
    compiledLibraries_.remove(kernelName);
    customGenerators_.removeIf(
        [&kernelName](const CustomGeneratorInfo& info) { return info.kernelName == kernelName; });
    Q_EMIT customGeneratorsChanged();
}

void CustomShaderManager::setIsCompiling(bool isCompiling) {
    // Signals on every call, even when the value stays the same, as when a second rescan starts
    // during the first.
    isCompiling_ = isCompiling;
    Q_EMIT isCompilingChanged();
}
