#pragma once

#include <vector>

#include "platform/ui/Graphic.h"

namespace Platform {

// Draws spans of its rectangle from left to right, given as pairs of start and end fractions
// (a buffered-ranges bar). Fractions outside [0, 1] are clamped, so nothing is drawn past the
// rectangle; an odd last value and reversed or non-finite pairs are ignored.
class SegmentsGraphic : public Graphic {
public:
    // The pairs are copied; an empty list draws nothing. Rebuilds only when they changed.
    void SetSegments(const std::vector<float>& fractions);
    void ClearSegments();
    const std::vector<float>& Segments() const { return _fractions; }

protected:
    void OnPopulateMesh(VertexHelper& mesh) override;

private:
    std::vector<float> _fractions;
};

} // namespace Platform
