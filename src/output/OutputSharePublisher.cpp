/*
 * Passes composites to the current share through the asynchronous read-back, so the pixels a call
 * delivers belong to earlier frames.
 */
#include "output/OutputSharePublisher.h"

#include "output/SyphonOutputManager.h"
#include "platform/FrameShare.h"

OutputSharePublisher::OutputSharePublisher(SyphonOutputManager& syphonManager)
    : syphonManager_(syphonManager) {}

bool OutputSharePublisher::isPublishing() const {
    return syphonManager_.currentServer() != nullptr;
}

void OutputSharePublisher::publish(QOpenGLFunctions_4_3_Core* gl, GLuint texture, QSize size) {
    // The shared pointer keeps the share alive during the call; the callback may capture it by
    // reference because it runs before publish returns.
    const std::shared_ptr<FrameShare> share = syphonManager_.currentServer();
    if (!share)
        return;
    readback_.publish(
        gl, texture, size, [&share](const uchar* pixels, QSize frameSize, qsizetype stride) {
            share->publish(pixels, frameSize, stride, true); // GL reads the bottom row first
        });
}
