/*
 * Turns animation keys into frame transforms. Key lists must be sorted by time, which SortKeys
 * does, before At reads them by binary search. At either blends matrix keys or rebuilds scale,
 * turn and origin from the rest transform, replacing each part that has keys. AnimationSet::Pose
 * converts seconds to ticks and writes each bound frame's local transform; RestFrames puts back
 * the transforms saved at load.
 */
#include "platform/rm/objects/animation.h"

#include <algorithm>
#include <cmath>

namespace rm {

namespace {

Quaternion Normalised(Quaternion q)
{
    const double n = std::sqrt(double(q.w) * q.w + double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    // A zero, NaN or infinite length falls back to the default quaternion (w 1), which
    // RotationFromKey turns into the identity rotation.
    if (!(n > 0) || !std::isfinite(n))
        return {};
    const auto s = static_cast<D3DVALUE>(1 / n);
    return {q.w * s, q.x * s, q.y * s, q.z * s};
}

D3DVECTOR Lerp(D3DVECTOR a, D3DVECTOR b, D3DVALUE t) { return a + (b - a) * t; }

Matrix Lerp(const Matrix& a, const Matrix& b, D3DVALUE t)
{
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][j] + (b.m[i][j] - a.m[i][j]) * t;
    return r;
}

// The time a key list is read at: wrapped into [first, last] when closed.
double KeyTime(double ticks, DWORD first, DWORD last, bool closed)
{
    // Open lists, or a span of zero length, read ticks unchanged; ValueAt then holds the first or
    // last key outside them.
    if (!closed || last <= first)
        return ticks;
    const double span = double(last) - first;
    // fmod keeps the sign of its first argument, so times before first come out negative and are
    // shifted up. Example: first 10, last 30, ticks 5 gives fmod(-5, 20) = -5, then 15, so the
    // keys are read at 25.
    double t = std::fmod(ticks - first, span);
    if (t < 0)
        t += span;
    return first + t;
}

// The value of a sorted key list at ticks: the keys around it blended by blend, the first
// or last key outside them.
template <class Key, class Blend>
auto ValueAt(const std::vector<Key>& keys, double ticks, bool closed, Blend blend)
{
    // keys must be non-empty (front and back are read) and sorted by time; every caller checks
    // emptiness first.
    const double t = KeyTime(ticks, keys.front().time, keys.back().time, closed);
    // upper_bound finds the first key strictly later than t. A key at exactly t therefore becomes
    // prev with f 0, and next->time is always greater than prev.time, so the division below never
    // divides by zero.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](double v, const Key& k) { return v < k.time; });
    if (next == keys.begin())
        return keys.front().value;
    if (next == keys.end())
        return keys.back().value;
    const Key& prev = *(next - 1);
    // Example: keys at 10 and 30, t 15 gives f = (15 - 10) / 20 = 0.25.
    const auto f = static_cast<D3DVALUE>((t - prev.time) / (double(next->time) - prev.time));
    return blend(prev.value, next->value, f);
}

template <class Key>
void SortByTime(std::vector<Key>& keys)
{
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

template <class Key>
DWORD LastOf(const std::vector<Key>& keys)
{
    return keys.empty() ? 0 : keys.back().time;
}

}  // namespace

Matrix RotationFromKey(Quaternion q)
{
    q = Normalised(q);
    const D3DVALUE w = q.w, x = q.x, y = q.y, z = q.z;
    Matrix r;
    r.m[0][0] = 1 - 2 * (y * y + z * z);
    r.m[0][1] = 2 * (x * y - w * z);
    r.m[0][2] = 2 * (x * z + w * y);
    r.m[1][0] = 2 * (x * y + w * z);
    r.m[1][1] = 1 - 2 * (x * x + z * z);
    r.m[1][2] = 2 * (y * z - w * x);
    r.m[2][0] = 2 * (x * z - w * y);
    r.m[2][1] = 2 * (y * z + w * x);
    r.m[2][2] = 1 - 2 * (x * x + y * y);
    return r;
}

Quaternion Slerp(Quaternion a, Quaternion b, D3DVALUE t)
{
    a = Normalised(a);
    b = Normalised(b);
    double dot = double(a.w) * b.w + double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
    if (dot < 0) {  // q and -q are the same turn: take the nearer one
        b = {-b.w, -b.x, -b.y, -b.z};
        dot = -dot;
    }
    double ka = 1 - t, kb = t;
    // Near dot 1, sin(angle) nears zero and the spherical weights would blow up, so the linear
    // weights are kept and the result renormalised.
    if (dot < 0.9995) {
        const double angle = std::acos(std::min(dot, 1.0));
        const double s = std::sin(angle);
        ka = std::sin((1 - t) * angle) / s;
        kb = std::sin(t * angle) / s;
    }
    const auto fa = static_cast<D3DVALUE>(ka), fb = static_cast<D3DVALUE>(kb);
    return Normalised({a.w * fa + b.w * fb, a.x * fa + b.x * fb, a.y * fa + b.y * fb, a.z * fa + b.z * fb});
}

DWORD Animation::LastTime() const
{
    // An empty key list counts as time 0.
    return std::max({LastOf(rotations), LastOf(scales), LastOf(positions), LastOf(matrices)});
}

void Animation::SortKeys()
{
    SortByTime(rotations);
    SortByTime(scales);
    SortByTime(positions);
    SortByTime(matrices);
}

Matrix Animation::At(double ticks) const
{
    if (!matrices.empty())
        return ValueAt(matrices, ticks, closed, [](const Matrix& a, const Matrix& b, D3DVALUE t) { return Lerp(a, b, t); });
    // The parts of the rest transform: scale (row lengths), turn (rows over their lengths), origin.
    D3DVECTOR scale{Length(rest.Row(0)), Length(rest.Row(1)), Length(rest.Row(2))};
    Matrix turn;
    for (int r = 0; r < 3; ++r)
        turn.SetRow(r, Normalized(rest.Row(r)));
    D3DVECTOR origin = rest.Row(3);
    if (!scales.empty())
        scale = ValueAt(scales, ticks, closed, [](D3DVECTOR a, D3DVECTOR b, D3DVALUE t) { return Lerp(a, b, t); });
    if (!rotations.empty())
        turn = RotationFromKey(ValueAt(rotations, ticks, closed, Slerp));
    if (!positions.empty())
        origin = ValueAt(positions, ticks, closed, [](D3DVECTOR a, D3DVECTOR b, D3DVALUE t) { return Lerp(a, b, t); });
    Matrix m;
    // Row r of the turn is scaled by component r of scale. Each turn row is unit length, so each
    // result row's length is that scale component.
    for (int r = 0; r < 3; ++r) {
        const D3DVALUE s = r == 0 ? scale.x : r == 1 ? scale.y : scale.z;
        m.SetRow(r, turn.Row(r) * s);
    }
    m.SetRow(3, origin);
    return m;
}

DWORD AnimationSet::LastTime() const
{
    DWORD last = 0;
    for (const Animation& a : animations)
        last = std::max(last, a.LastTime());
    return last;
}

void AnimationSet::Pose(double seconds) const
{
    // ticksPerSecond is set by the loader and never 0 afterwards.
    const double ticks = seconds * ticksPerSecond;
    for (const Animation& a : animations)
        if (Frame* frame = a.frame.Get(); frame && a.HasKeys())
            frame->SetLocal(a.At(ticks));
}

void AnimationSet::RestFrames() const
{
    for (const Animation& a : animations)
        if (Frame* frame = a.frame.Get())
            frame->SetLocal(a.rest);
}

}  // namespace rm
