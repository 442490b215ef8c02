#pragma once

#include "output/FramePublisher.h"
#include "render/CompositePublisher.h"

class SyphonOutputManager;

// Hands the output window's flat composite to the frame share, once per output frame and before
// the corner pin, while a share runs. Render thread; the share manager must outlive the
// surface's render thread.
class OutputSharePublisher final : public CompositePublisher {
public:
    explicit OutputSharePublisher(SyphonOutputManager& syphonManager);

    bool isPublishing() const override;
    void publish(QOpenGLFunctions_4_3_Core* gl, GLuint texture, QSize size) override;

private:
    SyphonOutputManager& syphonManager_;
    FramePublisher readback_;
};
