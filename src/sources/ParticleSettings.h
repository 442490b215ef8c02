#pragma once

// The Particles effect's six values as the particle source takes them for a step.
struct ParticleSettings {
    float style = 0;
    float density = 0.3f;
    float speed = 0.4f;
    float particleSize = 0.3f;
    float colorMode = 0;
    float opacity = 0.7f;

    bool operator==(const ParticleSettings&) const = default;
};
