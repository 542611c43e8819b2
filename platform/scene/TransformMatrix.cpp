/*
 * Composes, inverts and multiplies the scene's affine transforms, handling the x/y block and its
 * offset apart from z.
 */
#include "platform/scene/TransformMatrix.h"

#include <cmath>
#include <numbers>

namespace Platform {

TransformMatrix TransformMatrix::TRS(Vector3 position, float rotationZDegrees, Vector3 scale)
{
    const double radians = static_cast<double>(rotationZDegrees) * std::numbers::pi / 180.0;
    const auto c = static_cast<float>(std::cos(radians));
    const auto s = static_cast<float>(std::sin(radians));
    TransformMatrix m;
    // At 90 degrees and scale (2, 3) the block is about 0, -3, 2, 0, so point (1, 0) lands on (0,
    // 2).
    m.m00 = c * scale.x;
    m.m01 = -s * scale.y;
    m.m10 = s * scale.x;
    m.m11 = c * scale.y;
    m.tx = position.x;
    m.ty = position.y;
    m.sz = scale.z;
    m.tz = position.z;
    return m;
}

TransformMatrix TransformMatrix::Inverse() const
{
    const float det = m00 * m11 - m01 * m10;
    // A near-zero determinant counts as singular, and the zero matrix sends every point to the
    // origin.
    if (std::fabs(det) < 1e-20f || sz == 0.0f) {
        TransformMatrix zero;
        zero.m00 = zero.m11 = zero.sz = 0.0f;
        return zero;
    }
    TransformMatrix inv;
    inv.m00 = m11 / det;
    inv.m01 = -m01 / det;
    inv.m10 = -m10 / det;
    inv.m11 = m00 / det;
    // Undoes the offset through the inverted block: scale 2 with tx 6 gives 0.5 and -3, taking 8
    // back to 1.
    inv.tx = -(inv.m00 * tx + inv.m01 * ty);
    inv.ty = -(inv.m10 * tx + inv.m11 * ty);
    inv.sz = 1.0f / sz;
    inv.tz = -tz / sz;
    return inv;
}

// Applies b first, then a, so a parent's matrix goes on the left.
TransformMatrix operator*(const TransformMatrix& a, const TransformMatrix& b)
{
    TransformMatrix r;
    r.m00 = a.m00 * b.m00 + a.m01 * b.m10;
    r.m01 = a.m00 * b.m01 + a.m01 * b.m11;
    r.m10 = a.m10 * b.m00 + a.m11 * b.m10;
    r.m11 = a.m10 * b.m01 + a.m11 * b.m11;
    r.tx = a.m00 * b.tx + a.m01 * b.ty + a.tx;
    r.ty = a.m10 * b.tx + a.m11 * b.ty + a.ty;
    r.sz = a.sz * b.sz;
    r.tz = a.sz * b.tz + a.tz;
    return r;
}

} // namespace Platform
