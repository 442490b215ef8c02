#include "sources/ISFShaderManager.h"

#include "platform/GpuWorkThread.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "sources/ISFProgramCache.h"
#include "sources/ISFScene.h"
#include "sources/ISFShaderCompiler.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include <algorithm>

namespace {

const QStringList isfExtensions{QStringLiteral("fs"), QStringLiteral("isf"),
                                QStringLiteral("frag")};

void sortByDisplayName(QList<ISFShaderInfo>& shaders) {
    QCollator collator;
    std::stable_sort(shaders.begin(), shaders.end(),
                     [&collator](const ISFShaderInfo& a, const ISFShaderInfo& b) {
                         return collator.compare(a.displayName, b.displayName) < 0;
                     });
}

} // namespace

struct ISFShaderManager::ScanResult {
    QList<ISFShaderInfo> shaders;
    QHash<QString, Compiled> compiled;
};

ISFShaderManager::ISFShaderManager(QObject* parent)
    : QObject(parent), folder_(defaultStorageDirectory()), cacheDir_(defaultCacheDirectory()) {
    folder_.ensureExists();
    QDir().mkpath(cacheDir_);
    scanShaders();
}

ISFShaderManager::~ISFShaderManager() = default;

QString ISFShaderManager::defaultStorageDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Corvanel/ISF");
}

QString ISFShaderManager::defaultCacheDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/Corvanel/ISFCache");
}

bool ISFShaderManager::isShaderFileName(const QString& fileName) {
    return isfExtensions.contains(QFileInfo(fileName).suffix().toLower());
}

void ISFShaderManager::initialize() {
    if (gpuThread_)
        return;
    gpuThread_ = std::make_unique<GpuWorkThread>();
    qCInfo(Log::general).noquote() << "[ISFShaderManager] Initialized with a GPU thread";
    scanShaders();
}

void ISFShaderManager::scanShaders() {
    folder_.ensureExists();
    qCInfo(Log::general).noquote()
        << QStringLiteral("[ISFShaderManager] Scanning: %1, initialized: %2")
               .arg(folder_.path())
               .arg(isInitialized());
    const auto names = folder_.listFiles();
    if (!names) {
        qCCritical(Log::general).noquote()
            << "[ISFShaderManager] Could not list directory:" << folder_.path();
        return;
    }
    QStringList files;
    std::copy_if(names->begin(), names->end(), std::back_inserter(files), isShaderFileName);
    qCInfo(Log::general).noquote()
        << QStringLiteral("[ISFShaderManager] Found %1 ISF files").arg(files.size());

    const quint64 scan = ++latestScan_;
    if (!gpuThread_) {
        auto result = std::make_shared<ScanResult>();
        for (const QString& file : files) {
            ISFShaderInfo info;
            info.id = file;
            info.displayName = QFileInfo(file).completeBaseName();
            info.isfType = ISFShaderType::source;
            result->shaders << info;
        }
        publish(scan, result);
        return;
    }
    setIsScanning(true);
    QStringList paths;
    for (const QString& file : files)
        paths << folder_.filePath(file);
    QPointer<ISFShaderManager> manager(this);
    gpuThread_->post([files, paths, scan, manager,
                      cache = ISFProgramCache(cacheDir_)](QOpenGLFunctions_4_3_Core* gl) {
        auto result = std::make_shared<ScanResult>();
        for (qsizetype index = 0; index < files.size(); ++index) {
            ISFShaderCompiler::Result compiled =
                ISFShaderCompiler::compile(gl, paths[index], files[index], cache);
            result->shaders << compiled.info;
            result->compiled.insert(files[index],
                                    {std::move(compiled.document), std::move(compiled.program),
                                     std::move(compiled.importedImages)});
        }
        runOnMainThread([manager, scan, result] {
            if (manager)
                manager->publish(scan, result);
        });
    });
}

void ISFShaderManager::publish(quint64 scan, const std::shared_ptr<ScanResult>& result) {
    // A scan that a later one overtook has nothing to say.
    if (scan != latestScan_)
        return;
    sortByDisplayName(result->shaders);
    shaders_ = result->shaders;
    compiled_ = result->compiled;
    Q_EMIT shadersChanged();
    qCInfo(Log::general).noquote()
        << QStringLiteral("[ISFShaderManager] Loaded %1 ISF shaders").arg(shaders_.size());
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
    if (result.outcome == ShaderFolder::ImportOutcome::imported)
        scanShaders();
    return result;
}

QString ISFShaderManager::resolve(const QString& id) const {
    auto isListed = [this](const QString& file) {
        return std::any_of(shaders_.begin(), shaders_.end(),
                           [&file](const ISFShaderInfo& info) { return info.id == file; });
    };
    if (isListed(id))
        return id;
    for (const QString& extension : isfExtensions) {
        for (const ISFShaderInfo& info : shaders_) {
            const QFileInfo file(info.id);
            if (file.completeBaseName() == id && file.suffix().toLower() == extension)
                return info.id;
        }
    }
    return {};
}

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

std::shared_ptr<ISFScene> ISFShaderManager::loadScene(const QString& id) const {
    if (!isInitialized())
        return nullptr;
    const QString file = resolve(id);
    const auto compiled = compiled_.constFind(file);
    if (file.isEmpty() || compiled == compiled_.constEnd()) {
        qCCritical(Log::general).noquote() << "[ISFShaderManager] Shader not found:" << id;
        return nullptr;
    }
    if (!compiled->program)
        qCCritical(Log::general).noquote() << "[ISFShaderManager] Compile error for" << file;
    return std::make_shared<ISFScene>(compiled->document, compiled->program,
                                      compiled->importedImages);
}

void ISFShaderManager::setIsScanning(bool isScanning) {
    isScanning_ = isScanning;
    Q_EMIT isScanningChanged();
}
