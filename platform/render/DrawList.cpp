/*
 * Decides whether new triangles join the last batch or open another, which keeps runs of equal
 * state in one draw call.
 */
#include "platform/render/DrawList.h"

namespace Platform {

std::uint32_t DrawList::Begin(const Texture* texture, std::uint64_t textureId, std::uint64_t textureVersion,
                              const DrawClip* clip, bool point)
{
    const bool clipped = clip != nullptr;
    if (_batchOpen && !_batches.empty()) {
        DrawBatch& last = _batches.back();
        // The texture pointer is not compared; id and version decide. The clip rectangle counts
        // only when both are clipped.
        if (last.textureId == textureId && last.textureVersion == textureVersion && last.clipped == clipped &&
            (!clipped || last.clip == *clip) && last.point == point) {
            return static_cast<std::uint32_t>(_vertices.size());
        }
    }
    DrawBatch batch;
    batch.texture = texture;
    batch.textureId = textureId;
    batch.textureVersion = textureVersion;
    batch.clipped = clipped;
    if (clipped) {
        batch.clip = *clip;
    }
    batch.point = point;
    // AddIndex counts into the last batch, so its indices run on from here without gaps.
    batch.firstIndex = static_cast<std::uint32_t>(_indices.size());
    _batches.push_back(batch);
    _batchOpen = true;
    return static_cast<std::uint32_t>(_vertices.size());
}

} // namespace Platform
