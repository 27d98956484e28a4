/*
 * These are the out-of-line parts of the row-vector arithmetic: normalising, building translation,
 * scale and rotation matrices, multiplying, inverting and transforming points and directions. Each
 * builder starts from Matrix's identity default and overwrites only the entries it sets. The
 * product and the inverse add up in double and round back to D3DVALUE once per entry.
 */
#include "platform/rm/objects/matrix.h"

#include <cstring>

namespace rm {

bool IsFinite(D3DVECTOR a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

D3DVECTOR Normalized(D3DVECTOR a)
{
    D3DVALUE len = Length(a);
    // The negated test also catches a NaN length, and an infinite length from huge components
    // gives the zero vector too; for example (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
    if (!(len > 0) || !std::isfinite(len))
        return {0, 0, 0};
    return a * (1 / len);
}

Matrix Matrix::From(const D3DRMMATRIX4D src)
{
    Matrix r;
    // This relies on D3DRMMATRIX4D having the same 4 by 4 row-major D3DVALUE layout as m.
    std::memcpy(r.m, src, sizeof r.m);
    return r;
}

void Matrix::CopyTo(D3DRMMATRIX4D dst) const { std::memcpy(dst, m, sizeof m); }

Matrix Matrix::Translation(D3DVALUE x, D3DVALUE y, D3DVALUE z)
{
    Matrix r;
    // With row vectors, p * M adds row 3, so Translation(10, 0, 0) takes (1, 2, 3) to (11, 2, 3).
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

Matrix Matrix::Scaling(D3DVALUE sx, D3DVALUE sy, D3DVALUE sz)
{
    Matrix r;
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    r.m[2][2] = sz;
    return r;
}

// Row i is e_i turned: e c + a (a.e)(1 - c) + (a x e) s, which turns clockwise about a seen
// from its tip in left-handed space.
Matrix Matrix::Rotation(D3DVECTOR a, D3DVALUE theta)
{
    // The axis is not normalised here; a non-unit axis gives a matrix that also scales. With axis
    // +Y and theta pi/2, row 0 is (0, 0, -1), so +X turns to -Z.
    const double c = std::cos(static_cast<double>(theta));
    const double s = std::sin(static_cast<double>(theta));
    const double t = 1 - c;
    const double x = a.x, y = a.y, z = a.z;
    Matrix r;
    r.m[0][0] = static_cast<D3DVALUE>(c + x * x * t);
    r.m[0][1] = static_cast<D3DVALUE>(x * y * t + z * s);
    r.m[0][2] = static_cast<D3DVALUE>(x * z * t - y * s);
    r.m[1][0] = static_cast<D3DVALUE>(y * x * t - z * s);
    r.m[1][1] = static_cast<D3DVALUE>(c + y * y * t);
    r.m[1][2] = static_cast<D3DVALUE>(y * z * t + x * s);
    r.m[2][0] = static_cast<D3DVALUE>(z * x * t + y * s);
    r.m[2][1] = static_cast<D3DVALUE>(z * y * t - x * s);
    r.m[2][2] = static_cast<D3DVALUE>(c + z * z * t);
    return r;
}

Matrix operator*(const Matrix& a, const Matrix& b)
{
    Matrix r;
    // Each entry is row i of a times column j of b, so a acts first: Translation(1, 0, 0) *
    // Scaling(2, 2, 2) takes the origin to (2, 0, 0), while the reverse order takes it to (1, 0,
    // 0).
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += static_cast<double>(a.m[i][k]) * b.m[k][j];
            r.m[i][j] = static_cast<D3DVALUE>(sum);
        }
    return r;
}

// Cofactor expansion in double precision.
Matrix Inverse(const Matrix& a)
{
    // The matrix is flattened row by row, so m[4 * row + column] holds a.m[row][column].
    double m[16], inv[16];
    for (int i = 0; i < 16; ++i)
        m[i] = a.m[i / 4][i % 4];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // This expands the determinant along row 0, using the cofactors of its four entries, which the
    // adjugate holds in inv[0], inv[4], inv[8] and inv[12].
    double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    Matrix r;
    // r still holds the identity, so a singular matrix, or one whose determinant overflows, comes
    // back as the identity, which callers cannot tell from a real result.
    if (det == 0 || !std::isfinite(det))
        return r;
    for (int i = 0; i < 16; ++i)
        r.m[i / 4][i % 4] = static_cast<D3DVALUE>(inv[i] / det);
    return r;
}

D3DVECTOR TransformPoint(D3DVECTOR p, const Matrix& m)
{
    // Column 3 of the matrix is never read, so there is no divide by w.
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

D3DVECTOR TransformDirection(D3DVECTOR v, const Matrix& m)
{
    // Row 3 is skipped, so a translation never moves a direction.
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

}  // namespace rm
