/*
 * Builds the entries of the two source menus as plain values. The member functions read the shader
 * managers' lists anew at each call and hand them to the static builders, which join the sections
 * made by the helpers below. Nothing is cached here, so after changed() a listener gets the new
 * entries simply by asking again. The helpers take the song as a pointer: null gives the
 * uncheckable entries of the Add menu, a song gives checkable ones with its own source checked.
 */
#include "setlist-ui/SetlistMenus.h"

#include "playback/Song.h"
#include "sources/CustomShaderManager.h"
#include "sources/ISFShaderManager.h"

namespace {

using Kind = SetlistMenuEntry::Kind;

const QString sparkles = QStringLiteral("sparkles");

// A default entry already has Kind::divider, so empty braces are enough.
SetlistMenuEntry divider() {
    return {};
}

SetlistMenuEntry videoFiles(const QString& title) {
    SetlistMenuEntry entry;
    entry.kind = Kind::videoFiles;
    entry.title = title;
    entry.symbol = QStringLiteral("film");
    return entry;
}

QList<SetlistMenuEntry> builtInGenerators(const Song* song) {
    QList<SetlistMenuEntry> entries;
    // The braces fill SetlistMenuEntry by position, so moving or inserting a member in the struct
    // shifts the values here and in the other lists built this way.
    for (const GeneratorType type : allGeneratorTypes)
        entries.append({Kind::builtInGenerator,
                        displayName(type),
                        sparkles,
                        type,
                        {},
                        bool(song),
                        song && song->generatorType == type});
    return entries;
}

// Kernels with a compilation error are dropped, so the result can be empty for a list that is not.
// The Source menu tests this result before it adds a divider, the Add menu tests the list passed
// in.
QList<SetlistMenuEntry> compiledKernels(const QList<CustomGeneratorInfo>& customShaders,
                                        const Song* song) {
    QList<SetlistMenuEntry> entries;
    for (const CustomGeneratorInfo& info : customShaders)
        if (!info.compilationError)
            entries.append({Kind::customGenerator,
                            info.displayName,
                            QStringLiteral("doc.text"),
                            {},
                            info.kernelName,
                            bool(song),
                            song && song->customGeneratorKernelName == info.kernelName});
    return entries;
}

bool makesPictures(const ISFShaderInfo& info) {
    return info.isfType != ISFShaderType::filter && info.isfType != ISFShaderType::transition;
}

} // namespace

SetlistMenus::SetlistMenus(const CustomShaderManager& customShaders,
                           const ISFShaderManager& isfShaders, QObject* parent)
    : QObject(parent), customShaders_(customShaders), isfShaders_(isfShaders) {
    // Both connections lead from signal to signal: changed() passes on no detail of which list
    // changed.
    connect(&customShaders, &CustomShaderManager::customGeneratorsChanged, this,
            &SetlistMenus::changed);
    connect(&isfShaders, &ISFShaderManager::shadersChanged, this, &SetlistMenus::changed);
}

QList<SetlistMenuEntry> SetlistMenus::addMenu() const {
    return addMenuEntries(customShaders_.customGenerators(), isfShaders_.shaders());
}

QList<SetlistMenuEntry> SetlistMenus::sourceMenu(const Song& song) const {
    return sourceMenuEntries(song, customShaders_.customGenerators());
}

QList<SetlistMenuEntry>
SetlistMenus::addMenuEntries(const QList<CustomGeneratorInfo>& customShaders,
                             const QList<ISFShaderInfo>& isfShaders) {
    QList<SetlistMenuEntry> entries{videoFiles(tr("Video Files…")), divider()};
    entries += builtInGenerators(nullptr);
    if (!customShaders.isEmpty())
        entries += QList{divider()} + compiledKernels(customShaders, nullptr);
    // The test is on the unfiltered list. With one kernel that failed to compile and one usable
    // ISF shader, the menu has two dividers in a row before the shader.
    if (!isfShaders.isEmpty())
        entries.append(divider());
    for (const ISFShaderInfo& info : isfShaders)
        if (!info.compilationError && makesPictures(info))
            entries.append({Kind::isfShader,
                            info.displayName,
                            QStringLiteral("wand.and.stars"),
                            {},
                            info.id,
                            false,
                            false});
    return entries;
}

QList<SetlistMenuEntry>
SetlistMenus::sourceMenuEntries(const Song& song, const QList<CustomGeneratorInfo>& customShaders) {
    QList<SetlistMenuEntry> entries{videoFiles(tr("Choose Video…")), divider()};
    entries += builtInGenerators(&song);
    if (const QList<SetlistMenuEntry> kernels = compiledKernels(customShaders, &song);
        !kernels.isEmpty())
        entries += QList{divider()} + kernels;
    return entries;
}
