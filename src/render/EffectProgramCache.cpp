/*
 * Answers requests for a program at once and has missing variants compiled in the background.
 * programFor notes a new key in building_ and posts a build; when that ends, build moves the key
 * to variants_, where later calls find it. mutex_ guards both lists and worker_, while sources_
 * and general_ are const and read without it.
 */
#include "render/EffectProgramCache.h"

#include "platform/GpuWorkThread.h"
#include "platform/Log.h"

#include <QOpenGLFunctions_4_3_Core>

#include <algorithm>

EffectProgramCache::EffectProgramCache(EffectProgram::Sources sources,
                                       std::shared_ptr<const EffectProgram> general)
    : sources_(std::move(sources)), general_(std::move(general)) {}

EffectProgramCache::~EffectProgramCache() {
    stopBuilding();
}

void EffectProgramCache::startBuilding() {
    auto worker = std::make_unique<GpuWorkThread>();
    std::lock_guard lock(mutex_);
    worker_ = std::move(worker);
}

void EffectProgramCache::stopBuilding() {
    std::unique_ptr<GpuWorkThread> worker;
    {
        std::lock_guard lock(mutex_);
        // Moved out under the lock but destroyed after it is released, since waiting with the lock
        // held would deadlock with build. An empty worker_ also stops programFor from posting
        // more.
        worker = std::move(worker_);
    }
    // Waits for the build under way, which takes the lock to keep its variant.
    worker.reset();
}

std::shared_ptr<const EffectProgram> EffectProgramCache::programFor(EffectProgramKey key) {
    std::lock_guard lock(mutex_);
    const auto variant = std::find_if(variants_.begin(), variants_.end(),
                                      [key](const Variant& kept) { return kept.key == key; });
    // A failed build is found here as well, with a null program, so its key is not compiled again.
    if (variant != variants_.end())
        return variant->program ? variant->program : general_;
    // Keys still being built count too: with 30 variants kept and 2 under way, 32 < 32 is false
    // and nothing is posted.
    const bool hasRoom = variants_.size() + building_.size() < capacity;
    if (key != EffectProgramKey::general() && worker_ && hasRoom &&
        std::find(building_.begin(), building_.end(), key) == building_.end()) {
        // Noted under the same lock as the search, so two threads asking for one key post a single
        // build.
        building_.push_back(key);
        worker_->post([this, key](QOpenGLFunctions_4_3_Core* gl) { build(key, gl); });
    }
    return general_;
}

bool EffectProgramCache::hasVariant(EffectProgramKey key) const {
    std::lock_guard lock(mutex_);
    return std::any_of(variants_.begin(), variants_.end(),
                       [key](const Variant& kept) { return kept.key == key && kept.program; });
}

void EffectProgramCache::build(EffectProgramKey key, QOpenGLFunctions_4_3_Core* gl) {
    std::shared_ptr<const EffectProgram> program;
    if (gl) {
        QString error;
        program = EffectProgram::build(sources_, key, &error);
        if (!program)
            qCWarning(Log::render).noquote() << "[EffectProgramCache]" << error;
        // Complete before a render thread's context draws with it.
        gl->glFinish();
    }
    // Locked only after compiling, so frames are not held up. Erasing and adding happen under one
    // lock; otherwise programFor could find the key in neither list and post it again.
    std::lock_guard lock(mutex_);
    std::erase(building_, key);
    variants_.push_back({key, std::move(program)});
}
