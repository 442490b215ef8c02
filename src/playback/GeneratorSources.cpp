/*
 * Turns a song into something that can be drawn, trying its ISF shader first and its generator's
 * kernel second. Each outcome comes back in the same record, filled by the small helpers at the
 * top, with at most one of source, awaited file and problem set. A caller that gets an awaited
 * file passes it to whenShaderFinished() and asks makeSource() again from the callback, since no
 * result is kept here between calls.
 */
#include "playback/GeneratorSources.h"

#include "playback/PlaybackLinks.h"
#include "playback/Song.h"
#include "sources/CustomShaderManager.h"
#include "sources/GenerativeTextureSource.h"
#include "sources/ISFShaderManager.h"
#include "sources/ISFTextureSource.h"

namespace {

GeneratorSources::Made drawnBy(std::shared_ptr<TextureSource> source) {
    GeneratorSources::Made made;
    made.source = std::move(source);
    return made;
}

GeneratorSources::Made waitingFor(const QString& shaderFile) {
    GeneratorSources::Made made;
    made.awaitedShader = shaderFile;
    return made;
}

GeneratorSources::Made cannotPlay(const std::optional<QString>& problem) {
    GeneratorSources::Made made;
    made.problem = problem;
    return made;
}

// Marks a result the ISF branch settled, whether drawn, waiting or failed. A shader that is not
// listed goes unmarked, because the kernel decides then.
GeneratorSources::Made ofShader(GeneratorSources::Made made) {
    made.drawsShader = true;
    return made;
}

} // namespace

// Only the reference is kept: the record must outlive this object, and managers added to it later
// are seen by the next makeSource().
GeneratorSources::GeneratorSources(const PlaybackLinks& links) : links_(links) {}

const GeneratorSources& GeneratorSources::withoutLibraries() {
    static const GeneratorSources sources(noPlaybackLinks());
    return sources;
}

GeneratorSources::Made GeneratorSources::makeSource(const Song& song, const Clock& clock) const {
    std::optional<QString> shaderProblem;
    if (ISFShaderManager* isf = links_.isfShaderManager; isf && song.isfShaderName) {
        ISFSceneLoad load = isf->loadScene(*song.isfShaderName);
        switch (load.status) {
        case ISFSceneLoad::Status::ready:
            return ofShader(drawnBy(std::make_shared<ISFTextureSource>(
                *song.isfShaderName, std::move(load.scene), clock)));
        case ISFSceneLoad::Status::compiling:
            return ofShader(waitingFor(load.file));
        case ISFSceneLoad::Status::failed:
            return ofShader(cannotPlay(load.error));
        // The one status that goes on to the kernel. The error is kept for a song that has no
        // kernel either; with a kernel it is dropped.
        case ISFSceneLoad::Status::notListed:
            shaderProblem = load.error;
            break;
        }
    }
    const std::optional<QString> kernelName = song.generatorKernelName();
    // Without a shader name or an ISF library the problem is still empty here, so a video song
    // gets an all-empty record and no error.
    if (!kernelName)
        return cannotPlay(shaderProblem);
    if (const CustomShaderManager* custom = links_.customShaderManager) {
        if (const auto info = custom->infoForKernel(*kernelName))
            return drawnBy(
                GenerativeTextureSource::makeCustom(*kernelName, info->needsPreviousFrame,
                                                    custom->compiledLibrary(*kernelName), clock));
    }
    if (!song.generatorType)
        return drawnBy(
            std::make_shared<GenerativeTextureSource>(*kernelName, false, nullptr, clock));
    return drawnBy(GenerativeTextureSource::makeBuiltIn(*song.generatorType, clock));
}

QMetaObject::Connection GeneratorSources::whenShaderFinished(const QString& file,
                                                             const QObject* context,
                                                             std::function<void()> then) const {
    // The slot has to disconnect itself, but its connection is known only once connect() has
    // returned, so both share it through this pointer.
    auto wait = std::make_shared<QMetaObject::Connection>();
    *wait = QObject::connect(links_.isfShaderManager, &ISFShaderManager::sceneFinished, context,
                             [wait, file, then = std::move(then)](const QString& finished) {
                                 if (finished != file)
                                     return;
                                 // Ends the wait before the callback runs, so a callback that
                                 // starts a new wait or makes the library finish the file again is
                                 // not called twice.
                                 QObject::disconnect(*wait);
                                 then();
                             });
    return *wait;
}
