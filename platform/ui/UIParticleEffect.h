#pragma once

#include "platform/ui/Graphic.h"

#include <vector>

namespace Platform {

class RandomSource;

// A burst of small sparks drawn on a canvas: played, they fly out from the rectangle's centre
// and fade over their lifetime. `Scale` sizes the sparks and their spread, so tweening it to 0
// shrinks the burst away. Plain squares in the graphic's colour; they take no pointer hits.
class UIParticleEffect : public Graphic {
public:
    UIParticleEffect();

    float Scale() const { return _scale; }
    void SetScale(float scale);
    void SetParticleCount(int count) { _count = count < 0 ? 0 : count; }
    int ParticleCount() const { return _count; }
    // Units of a spark's edge and of the distance it travels, at scale 1.
    void SetParticleSize(float size) { _size = size; }
    void SetSpread(float distance) { _spread = distance; }
    void SetLifetime(float seconds) { _lifetime = seconds; }
    // Another source than the shared one (a seeded source draws the same burst every time).
    void SetRandomSource(RandomSource* random) { _random = random; }
    void SetPlayOnEnable(bool value) { _playOnEnable = value; }

    // Starts a new burst.
    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }

    void OnEnable() override;
    void Update() override;

protected:
    void OnPopulateMesh(VertexHelper& mesh) override;

private:
    struct Particle {
        Vector2 direction;
        float speed = 1.0f;
    };

    float _scale = 1.0f;
    int _count = 12;
    float _size = 12.0f;
    float _spread = 80.0f;
    float _lifetime = 0.5f;
    float _age = 0.0f;
    bool _playing = false;
    bool _playOnEnable = true;
    RandomSource* _random = nullptr;
    std::vector<Particle> _particles;
};

} // namespace Platform
