/*
 * Runs a timed burst of square sparks. Play draws each spark's direction and speed at random,
 * Update advances the age and stops the burst at the end of its lifetime, and OnPopulateMesh
 * computes positions and fade from the age, so no spark position is stored. State changes mark the
 * vertices dirty to have the mesh rebuilt.
 */
#include "platform/ui/UIParticleEffect.h"

#include "platform/runtime/Loop.h"
#include "platform/ui/RandomSource.h"

#include <algorithm>

namespace Platform {

UIParticleEffect::UIParticleEffect()
{
    SetRaycastTarget(false);
}

void UIParticleEffect::SetScale(float scale)
{
    if (scale == _scale)
        return;
    _scale = scale;
    SetVerticesDirty();
}

void UIParticleEffect::Play()
{
    RandomSource& random = _random ? *_random : RandomSource::Shared();
    _particles.clear();
    _particles.reserve(static_cast<std::size_t>(_count));
    for (int i = 0; i < _count; ++i) {
        Vector2 direction = random.InsideUnitCircle();
        // Between half and full speed, so the sparks do not all keep one pace.
        _particles.push_back({direction, 0.5f + 0.5f * random.Value()});
    }
    _age = 0.0f;
    _playing = true;
    SetVerticesDirty();
}

void UIParticleEffect::Stop()
{
    _playing = false;
    _particles.clear();
    SetVerticesDirty();
}

void UIParticleEffect::OnEnable()
{
    Graphic::OnEnable();
    if (_playOnEnable)
        Play();
}

void UIParticleEffect::Update()
{
    if (!_playing)
        return;
    const Loop* loop = Loop::Current();
    _age += loop ? static_cast<float>(loop->DeltaTime()) : 0.0f;
    if (_lifetime <= 0.0f || _age >= _lifetime) {
        Stop();
        return;
    }
    SetVerticesDirty();
}

void UIParticleEffect::OnPopulateMesh(VertexHelper& mesh)
{
    // Cleared before the early return, so a stopped or zero-scale burst leaves an empty mesh.
    mesh.Clear();
    if (!_playing || _scale <= 0.0f || _lifetime <= 0.0f)
        return;
    const float progress = std::clamp(_age / _lifetime, 0.0f, 1.0f);
    Color faded = GetColor();
    faded.a *= 1.0f - progress;
    const Color32 colour = faded.ToColor32();
    const Vector2 centre = GetPixelAdjustedRect().Center();
    const float edge = _size * _scale;
    for (const Particle& particle : _particles) {
        // With spread 80, scale 1, speed 0.5 and progress 0.5, a unit direction moves the spark 20
        // units.
        const Vector2 at = centre + particle.direction * (_spread * _scale * particle.speed * progress);
        AddQuad(mesh, Rect(at.x - edge * 0.5f, at.y - edge * 0.5f, edge, edge), {0.0f, 0.0f}, {1.0f, 1.0f}, colour);
    }
}

} // namespace Platform
