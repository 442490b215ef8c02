#include "playback/GeneratorSources.h"

#include "playback/PlaybackLinks.h"
#include "playback/Song.h"
#include "sources/CustomShaderManager.h"
#include "sources/GenerativeTextureSource.h"
#include "sources/ISFShaderManager.h"
#include "sources/ISFTextureSource.h"

GeneratorSources::GeneratorSources(const PlaybackLinks& links) : links_(links) {}

const GeneratorSources& GeneratorSources::withoutLibraries() {
    static const PlaybackLinks none;
    static const GeneratorSources sources(none);
    return sources;
}

std::shared_ptr<TextureSource> GeneratorSources::makeSource(const Song& song,
                                                            const Clock& clock) const {
    if (const ISFShaderManager* isf = links_.isfShaderManager; isf && song.isfShaderName) {
        if (auto scene = isf->loadScene(*song.isfShaderName))
            return std::make_shared<ISFTextureSource>(*song.isfShaderName, std::move(scene), clock);
    }
    const std::optional<QString> kernelName = song.generatorKernelName();
    if (!kernelName)
        return nullptr;
    if (const CustomShaderManager* custom = links_.customShaderManager) {
        if (const auto info = custom->infoForKernel(*kernelName))
            return GenerativeTextureSource::makeCustom(*kernelName, info->needsPreviousFrame,
                                                       custom->compiledLibrary(*kernelName), clock);
    }
    if (!song.generatorType)
        return std::make_shared<GenerativeTextureSource>(*kernelName, false, nullptr, clock);
    return GenerativeTextureSource::makeBuiltIn(*song.generatorType, clock);
}
