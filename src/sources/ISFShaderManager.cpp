/*
 * Keeps the list of ISF shaders and hands songs their scenes. scanShaders() lists the folder and
 * gives the files to ISFLibraryScan, whose results come back through publish(), which replaces
 * shaders_ and compiled_ together. loadScene() resolves a name against shaders_, then reads
 * compiled_: an entry with a program becomes a scene, one with an error fails, and otherwise
 * compileForSong() fills the entry from the songs' thread and signals. This state has no lock, so
 * work done on another thread has to return to the main thread before it touches it. Until
 * initialize() makes the GPU threads, scans list names and nothing can be loaded.
 */
#include "sources/ISFShaderManager.h"

#include "platform/GpuWorkPool.h"
#include "platform/GpuWorkThread.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "sources/ISFLibraryScan.h"
#include "sources/ISFProgramCache.h"
#include "sources/ISFScene.h"
#include "sources/ISFShaderCompiler.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

namespace {

// In lower case, because suffixes are lowered before they are compared. The order matters too:
// resolve() tries the extensions in this sequence.
const QStringList isfExtensions{QStringLiteral("fs"), QStringLiteral("isf"),
                                QStringLiteral("frag")};

// Compares by the rules of the locale rather than by character code. The sort is stable, so
// shaders with equal display names, such as two files whose headers give one name, keep the order
// in which they came.
void sortByDisplayName(QList<ISFShaderInfo>& shaders) {
    QCollator collator;
    std::stable_sort(shaders.begin(), shaders.end(),
                     [&collator](const ISFShaderInfo& a, const ISFShaderInfo& b) {
                         return collator.compare(a.displayName, b.displayName) < 0;
                     });
}

} // namespace

// gpu_ is still null here, so this scan takes the branch that lists names and publishes before the
// constructor returns.
ISFShaderManager::ISFShaderManager(QObject* parent)
    : QObject(parent), folder_(defaultStorageDirectory()), cacheDir_(defaultCacheDirectory()) {
    folder_.ensureExists();
    QDir().mkpath(cacheDir_);
    scanShaders();
}

// A scan under way stops taking up its files (its reading threads finish the file they read),
// and the GPU threads finish what they compile and drop the rest.
ISFShaderManager::~ISFShaderManager() = default;

QString ISFShaderManager::defaultStorageDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Corvanel/ISF");
}

QString ISFShaderManager::defaultCacheDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/Corvanel/ISFCache");
}

// Only the part after the last dot counts: "Glow.v2.FS" is accepted, "Glow.fs.txt" is not.
bool ISFShaderManager::isShaderFileName(const QString& fileName) {
    return isfExtensions.contains(QFileInfo(fileName).suffix().toLower());
}

// Compiling in software takes a processor a shader: a few at once, leaving the rest to the
// stage. Two at the least: while the output is live, a thread's trial frame waits for the
// output's picture in the software driver, and on a busy machine each thread waits for a
// processor as long as it runs; the other thread compiles meanwhile. One alone would stand still
// then, and have one thread's share of the processors against the driver's rasteriser threads,
// one a processor.
int ISFShaderManager::scanThreadCount(int processors) {
    // For example, 2 processors give 1, raised to 2; 6 give 3; 16 give 8, lowered to 4.
    return std::clamp(processors / 2, 2, 4);
}

// gpu_ doubles as the mark of being initialized, so a second call returns before it could replace
// threads that have work.
void ISFShaderManager::initialize() {
    if (gpu_)
        return;
    const int gpuThreads = scanThreadCount(QThread::idealThreadCount());
    songCompiles_ = std::make_unique<GpuWorkThread>();
    gpu_ = std::make_unique<GpuWorkPool>(gpuThreads);
    qCInfo(Log::general).noquote()
        << QStringLiteral("[ISFShaderManager] Initialized with %1 GPU threads").arg(gpuThreads);
    // Has to come after gpu_ is set: scanShaders() would otherwise list names again and compile
    // nothing.
    scanShaders();
}

void ISFShaderManager::scanShaders() {
    folder_.ensureExists();
    qCInfo(Log::general).noquote()
        << QStringLiteral("[ISFShaderManager] Scanning: %1, initialized: %2")
               .arg(folder_.path())
               .arg(isInitialized());
    const auto names = folder_.listFiles();
    // Leaves before the scan number advances, so the published list stays and a scan already under
    // way may still publish.
    if (!names) {
        qCCritical(Log::general).noquote()
            << "[ISFShaderManager] Could not list directory:" << folder_.path();
        return;
    }
    QStringList files;
    std::copy_if(names->begin(), names->end(), std::back_inserter(files), isShaderFileName);
    qCInfo(Log::general).noquote()
        << QStringLiteral("[ISFShaderManager] Found %1 ISF files").arg(files.size());

    // The callback below carries this number, and publish() compares it with latestScan_. Raising
    // it before the earlier scan is dropped makes results of that scan which still arrive count as
    // overtaken.
    const quint64 scan = ++latestScan_;
    runningScan_.reset();
    // Without GPU threads the entries are provisional: the base name stands in for the display
    // name and the type is set to source, since no header is read. The empty table of compiled
    // shaders goes with them.
    if (!gpu_) {
        QList<ISFShaderInfo> shaders;
        for (const QString& file : files) {
            ISFShaderInfo info;
            info.id = file;
            info.displayName = QFileInfo(file).completeBaseName();
            info.isfType = ISFShaderType::source;
            shaders << info;
        }
        publish(scan, shaders, {});
        return;
    }
    setIsScanning(true);
    // Same order as files, so that the name and the path at one index belong to the same shader.
    QStringList paths;
    for (const QString& file : files)
        paths << folder_.filePath(file);
    // Reads as null once the manager is destroyed, which the callback checks before it publishes.
    QPointer<ISFShaderManager> manager(this);
    runningScan_ =
        ISFLibraryScan::start(files, paths, ISFProgramCache(cacheDir_), *gpu_,
                              [manager, scan](QList<ISFShaderCompiler::Result> results) {
                                  if (!manager)
                                      return;
                                  QList<ISFShaderInfo> shaders;
                                  QHash<QString, Compiled> compiled;
                                  for (ISFShaderCompiler::Result& result : results) {
                                      shaders << result.info;
                                      compiled.insert(result.info.id, compiledFrom(result));
                                  }
                                  manager->publish(scan, shaders, compiled);
                              });
}

// Moves the document, program and pictures out but copies the error, so result.info stays whole.
// The scan's callback depends on that: it reads result.info.id in the same call, whose arguments
// may be evaluated in either order.
ISFShaderManager::Compiled ISFShaderManager::compiledFrom(ISFShaderCompiler::Result& result) {
    return {std::move(result.document), std::move(result.program), std::move(result.importedImages),
            result.info.compilationError};
}

void ISFShaderManager::publish(quint64 scan, QList<ISFShaderInfo> shaders,
                               QHash<QString, Compiled> compiled) {
    // A scan that a later one overtook has nothing to say.
    if (scan != latestScan_)
        return;
    runningScan_.reset();
    sortByDisplayName(shaders);
    shaders_ = std::move(shaders);
    // Replaces the whole table, including entries that songs added. A program the new scan left to
    // the cache is loaded again by the next loadScene(). List and table are both in place before
    // the signal, so a listener sees them match.
    compiled_ = std::move(compiled);
    Q_EMIT shadersChanged();
    qCInfo(Log::general).noquote()
        << QStringLiteral("[ISFShaderManager] Loaded %1 ISF shaders").arg(shaders_.size());
    // A scan by name never raised the flag, so it sends no signal about it.
    if (isScanning_)
        setIsScanning(false);
}

ShaderFolder::ImportResult ISFShaderManager::importShader(const QString& path,
                                                          ShaderFolder::Replace replace) {
    const QString name = QFileInfo(path).fileName();
    if (!isShaderFileName(name))
        return {ShaderFolder::ImportOutcome::failed,
                QStringLiteral("Only ISF shaders (.fs, .isf, .frag) can be imported.")};
    qCInfo(Log::general).noquote()
        << QStringLiteral("[ISFShaderManager] Importing %1 from %2 to %3")
               .arg(name, path, folder_.filePath(name));
    const ShaderFolder::ImportResult result = folder_.importFile(path, name, replace);
    // Any other outcome goes back to the caller without a new scan.
    if (result.outcome == ShaderFolder::ImportOutcome::imported)
        scanShaders();
    return result;
}

// An exact file name wins over a base name. The answer is empty for a name that fits no listed
// file, which loadScene() and removeShader() take as not found.
QString ISFShaderManager::resolve(const QString& id) const {
    auto isListed = [this](const QString& file) {
        return std::any_of(shaders_.begin(), shaders_.end(),
                           [&file](const ISFShaderInfo& info) { return info.id == file; });
    };
    if (isListed(id))
        return id;
    // The extensions form the outer loop, so their order outranks that of the list: with
    // "Glow.frag" listed before "Glow.isf", the name "Glow" still gives "Glow.isf".
    for (const QString& extension : isfExtensions) {
        for (const ISFShaderInfo& info : shaders_) {
            const QFileInfo file(info.id);
            if (file.completeBaseName() == id && file.suffix().toLower() == extension)
                return info.id;
        }
    }
    return {};
}

// Goes through resolve(), so a name without extension removes the same file that loadScene() would
// play for it.
void ISFShaderManager::removeShader(const QString& id) {
    const QString file = resolve(id);
    if (file.isEmpty())
        return;
    QFile::remove(folder_.filePath(file));
    compiled_.remove(file);
    shaders_.removeIf([&file](const ISFShaderInfo& info) { return info.id == file; });
    Q_EMIT shadersChanged();
    qCInfo(Log::general).noquote() << "[ISFShaderManager] Removed:" << file;
}

ISFSceneLoad ISFShaderManager::loadScene(const QString& id) {
    ISFSceneLoad load;
    load.file = resolve(id);
    // The status keeps its default, notListed.
    if (load.file.isEmpty()) {
        qCCritical(Log::general).noquote() << "[ISFShaderManager] Shader not found:" << id;
        load.error = QStringLiteral("ISF shader not found: %1").arg(id);
        return load;
    }
    if (!isInitialized()) {
        load.status = ISFSceneLoad::Status::failed;
        load.error = QStringLiteral("The ISF library has no GPU to compile with yet.");
        return load;
    }
    // Not compiled yet, or compiled and left to the cache.
    const auto compiled = compiled_.constFind(load.file);
    // An entry with neither program nor error is one the scan compiled and left to the cache. Past
    // this test an entry without a program has an error.
    if (compiled == compiled_.constEnd() || (!compiled->program && !compiled->error)) {
        compileForSong(load.file);
        load.status = ISFSceneLoad::Status::compiling;
        return load;
    }
    if (!compiled->program) {
        qCCritical(Log::general).noquote() << "[ISFShaderManager] Compile error for" << load.file;
        load.status = ISFSceneLoad::Status::failed;
        load.error = compiled->error.value_or(QString());
        return load;
    }
    load.status = ISFSceneLoad::Status::ready;
    // Each call makes a new scene, while the compiled program is shared between them.
    load.scene =
        std::make_shared<ISFScene>(compiled->document, compiled->program, compiled->importedImages);
    return load;
}

// On the songs' own GPU thread, so that the scan's work never holds it up.
void ISFShaderManager::compileForSong(const QString& file) {
    // A song may ask again while its shader compiles; it is told "compiling" without a second job
    // being posted.
    if (compilingForSongs_.contains(file))
        return;
    compilingForSongs_.insert(file);
    QPointer<ISFShaderManager> manager(this);
    // Path and cache are worked out here and captured by value, so the job uses nothing of the
    // manager on the other thread. The pointer is tested in the main thread's part, where the
    // manager lives.
    songCompiles_->post([manager, file, path = folder_.filePath(file),
                         cache = ISFProgramCache(cacheDir_)](QOpenGLFunctions_4_3_Core* gl) {
        auto result = std::make_shared<ISFShaderCompiler::Result>(
            ISFShaderCompiler::compile(gl, path, file, cache, ISFShaderCompiler::Purpose::playing));
        runOnMainThread([manager, file, result] {
            if (!manager)
                return;
            // Both changes precede the signal, so a listener that calls loadScene() at once gets
            // an answer. Purpose::playing returns either a program or an error, so that call does
            // not start another compile.
            manager->compilingForSongs_.remove(file);
            manager->compiled_.insert(file, compiledFrom(*result));
            Q_EMIT manager->sceneFinished(file);
        });
    });
}

// Signals even when the value stays the same, as when one scan overtakes another.
void ISFShaderManager::setIsScanning(bool isScanning) {
    isScanning_ = isScanning;
    Q_EMIT isScanningChanged();
}
