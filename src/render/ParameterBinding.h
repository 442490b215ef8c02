#pragma once

#include <memory>

class VideoEffect;

// A two-way binding of one float parameter of one effect. It keeps the effect alive and always
// acts on the live effect: get() reads the current value, set() assigns it through the effect,
// which notifies the effect's subscribers. Copies bind the same parameter.
class ParameterBinding {
public:
    ParameterBinding(std::shared_ptr<VideoEffect> effect, int position);

    float get() const;
    void set(float value) const;

private:
    std::shared_ptr<VideoEffect> effect_;
    int position_;
};
