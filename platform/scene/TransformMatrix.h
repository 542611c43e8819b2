#pragma once

#include "platform/scene/Vector3.h"

namespace Platform {

// Affine transform of the scene: rotations are about z only, so x/y mix through a 2x2 block
// and z keeps its own scale and offset.
struct TransformMatrix {
    float m00 = 1.0f, m01 = 0.0f, m10 = 0.0f, m11 = 1.0f;
    float tx = 0.0f, ty = 0.0f;
    float sz = 1.0f, tz = 0.0f;

    static TransformMatrix Identity() { return {}; }
    // Translation * rotation (degrees about z) * scale.
    static TransformMatrix TRS(Vector3 position, float rotationZDegrees, Vector3 scale);

    Vector3 MultiplyPoint(Vector3 p) const
    {
        return {m00 * p.x + m01 * p.y + tx, m10 * p.x + m11 * p.y + ty, sz * p.z + tz};
    }
    Vector3 MultiplyVector(Vector3 v) const { return {m00 * v.x + m01 * v.y, m10 * v.x + m11 * v.y, sz * v.z}; }

    // Identity-like zero matrix when the transform is singular (a zero scale).
    TransformMatrix Inverse() const;

    friend TransformMatrix operator*(const TransformMatrix& a, const TransformMatrix& b);
};

} // namespace Platform
