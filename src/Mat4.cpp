/*
 * A 4x4 float matrix stored column by column, with entry (r, c) at e[c * 4 + r], which is the
 * layout OpenGL's matrix calls read. Products and inverses sum in double and round to float once.
 * Products skip the bottom row's work when a matrix is affine, meaning its bottom row is 0, 0, 0,
 * 1. Most set builders first load the identity or zero, but setTranslationPart, setRotationRows
 * and setRotationPartEuler overwrite only their own entries. Angles are in degrees.
 */
#include "Mat4.h"

#include "ColumnMajor.h"
#include "MathRotation.h"

#include <cmath>
#include <cstring>

Mat4::Mat4() {
    loadIdentity();
}

Mat4::Mat4(float e0, float e1, float e2, float e3, float e4, float e5, float e6, float e7, float e8, float e9,
           float e10, float e11, float e12, float e13, float e14, float e15)
    : e{e0, e1, e2, e3, e4, e5, e6, e7, e8, e9, e10, e11, e12, e13, e14, e15} {}

// values must hold at least 16 floats, already in column order.
Mat4::Mat4(const float* values) {
    std::memcpy(e, values, sizeof e);
}

void Mat4::setEntry(int i, float v) {
    if (i >= 0 && i < 16) {
        e[i] = v;
    }
}

float Mat4::getEntry(int i) const {
    return (i >= 0 && i < 16) ? e[i] : 0.0f;
}

// Row i takes entry i of each column; an index outside 0 to 3 gives the zero vector.
Vec4 Mat4::getRow(int i) const {
    if (i < 0 || i > 3) {
        return Vec4(0.0f, 0.0f, 0.0f, 0.0f);
    }
    return Vec4(e[i], e[i + 4], e[i + 8], e[i + 12]);
}

Vec4 Mat4::getColumn(int i) const {
    if (i < 0 || i > 3) {
        return Vec4(0.0f, 0.0f, 0.0f, 0.0f);
    }
    return Vec4(e[4 * i], e[4 * i + 1], e[4 * i + 2], e[4 * i + 3]);
}

void Mat4::loadIdentity() {
    writeIdentity(e);
}

void Mat4::loadZero() {
    std::memset(e, 0, sizeof e);
}

Mat4::operator float*() {
    return e;
}

Mat4::operator const float*() const {
    return e;
}

Mat4 Mat4::operator+(const Mat4& rhs) const {
    Mat4 result;
    for (int i = 0; i < 16; ++i) {
        result.e[i] = e[i] + rhs.e[i];
    }
    return result;
}

Mat4 Mat4::operator-(const Mat4& rhs) const {
    return *this + -rhs;
}

Mat4 Mat4::operator*(float s) const {
    Mat4 result;
    for (int i = 0; i < 16; ++i) {
        result.e[i] = e[i] * s;
    }
    return result;
}

Mat4 operator*(float s, const Mat4& m) {
    return m * s;
}

// Division by zero returns the matrix unchanged. Otherwise it multiplies by the reciprocal, so
// dividing by 4 multiplies every entry by 0.25.
Mat4 Mat4::operator/(float s) const {
    if (s == 0.0f || s == 1.0f) {
        return *this;
    }
    return *this * (1.0f / s);
}

Mat4 Mat4::operator-() const {
    return *this * -1.0f;
}

bool Mat4::operator==(const Mat4& rhs) const {
    for (int i = 0; i < 16; ++i) {
        if (e[i] != rhs.e[i]) {
            return false;
        }
    }
    return true;
}

bool Mat4::operator!=(const Mat4& rhs) const {
    return !(*this == rhs);
}

// The comparisons are exact: a bottom row that is off by rounding counts as not affine, and
// products then take the full path.
bool Mat4::isAffine() const {
    return e[3] == 0.0f && e[7] == 0.0f && e[11] == 0.0f && e[15] == 1.0f;
}

// Entry (r, c) of this * rhs. With rhs affine, its bottom row (0, 0, 0, 1) is not multiplied: the first
// three columns take three products, the fourth adds this's entry of column 3 instead of a product.
float Mat4::productEntry(const Mat4& rhs, int r, int c, bool rhsAffine) const {
    const int terms = rhsAffine ? 3 : 4;
    double sum = 0.0;
    for (int k = 0; k < terms; ++k) {
        sum += static_cast<double>(at(r, k)) * rhs.at(k, c);
    }
    if (rhsAffine && c == 3) {
        sum += at(r, 3);
    }
    return static_cast<float>(sum);
}

// With this affine, its bottom row (0, 0, 0, 1) makes the result's bottom row that of rhs. When rhs is
// affine too, the result keeps the identity's bottom row, so that a -0 in rhs's bottom row is not
// carried over.
Mat4 Mat4::operator*(const Mat4& rhs) const {
    const bool lhsAffine = isAffine();
    const bool rhsAffine = rhs.isAffine();
    Mat4 result;
    // Only rows 0 to 2 are computed for an affine left side; the result's row 3 starts as the
    // default identity's.
    const int rows = lhsAffine ? 3 : 4;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < rows; ++r) {
            result.e[c * 4 + r] = productEntry(rhs, r, c, rhsAffine);
        }
        if (lhsAffine && !rhsAffine) {
            result.e[c * 4 + 3] = rhs.at(3, c);
        }
    }
    return result;
}

// For an affine matrix w passes through unchanged, so a point (w 1) stays a point and a direction
// (w 0) stays a direction.
Vec4 Mat4::operator*(Vec4 v) const {
    const auto row = [&](int r) {
        return static_cast<float>(static_cast<double>(e[r]) * v.x + static_cast<double>(e[r + 4]) * v.y +
                                  static_cast<double>(e[r + 8]) * v.z + static_cast<double>(e[r + 12]) * v.w);
    };
    return Vec4(row(0), row(1), row(2), isAffine() ? v.w : row(3));
}

namespace {

// a0 * v.x + a1 * v.y + a2 * v.z, summed in double precision.
float sumOfProducts(float a0, float a1, float a2, const Vec3& v) {
    return static_cast<float>(static_cast<double>(a0) * v.x + static_cast<double>(a1) * v.y +
                              static_cast<double>(a2) * v.z);
}

} // namespace

Vec3 Mat4::rotateVec3(const Vec3& v) const {
    return Vec3(sumOfProducts(e[0], e[4], e[8], v), sumOfProducts(e[1], e[5], e[9], v),
                sumOfProducts(e[2], e[6], e[10], v));
}

// Multiplies by the transpose of the upper-left 3x3 block, which undoes rotateVec3 only when that
// block is a pure rotation.
Vec3 Mat4::inverseRotateVec3(const Vec3& v) const {
    return Vec3(sumOfProducts(e[0], e[1], e[2], v), sumOfProducts(e[4], e[5], e[6], v),
                sumOfProducts(e[8], e[9], e[10], v));
}

Vec3 Mat4::translateVec3(const Vec3& v) const {
    return Vec3(v.x + e[12], v.y + e[13], v.z + e[14]);
}

Vec3 Mat4::inverseTranslateVec3(const Vec3& v) const {
    return Vec3(v.x - e[12], v.y - e[13], v.z - e[14]);
}

// C(r, c) from the 2x2 determinants of row pairs: those of columns 2 and 3 for the first two columns,
// those of columns 0 and 1 for the last two. The 3x3 minor is expanded along its remaining column of
// the other half.
float Mat4::cofactor(int r, int c, const double lowPairs[4][4], const double highPairs[4][4]) const {
    // The three rows other than r, in increasing order, because the pair tables are filled only
    // for i < j; for example, r = 1 gives 0, 2, 3.
    int others[3];
    for (int i = 0, n = 0; i < 4; ++i) {
        if (i != r) {
            others[n++] = i;
        }
    }
    const int a = others[0], b = others[1], d = others[2];
    const double(*pairs)[4] = c < 2 ? lowPairs : highPairs;
    // This is the minor's column to expand along. For c = 0 the minor keeps columns 1, 2, 3 and
    // expands along 1, taking columns 2 and 3 from lowPairs. For c = 2 it keeps 0, 1, 3 and
    // expands along 3.
    static const int expandColumn[4] = {1, 0, 3, 2};
    const int x = expandColumn[c];
    const double minor = at(a, x) * pairs[b][d] - at(b, x) * pairs[a][d] + at(d, x) * pairs[a][b];
    return static_cast<float>(((r + c) % 2 == 0) ? minor : -minor);
}

Mat4 Mat4::getInverse() const {
    double lowPairs[4][4] = {};
    double highPairs[4][4] = {};
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j) {
            // lowPairs[i][j] is the 2x2 determinant of rows i and j in columns 2 and 3, and
            // highPairs the same in columns 0 and 1. Entries with i >= j stay zero and are never
            // read.
            lowPairs[i][j] =
                static_cast<double>(at(i, 2)) * at(j, 3) - static_cast<double>(at(j, 2)) * at(i, 3);
            highPairs[i][j] =
                static_cast<double>(at(i, 0)) * at(j, 1) - static_cast<double>(at(j, 0)) * at(i, 1);
        }
    }
    Mat4 adjugate;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // C(r, c) goes to row c, column r, so adjugate holds the transposed cofactor matrix.
            adjugate.e[r * 4 + c] = cofactor(r, c, lowPairs, highPairs);
        }
    }
    // The first column's entries times their cofactors, which stand in the adjugate's first row.
    double sum = 0.0;
    for (int r = 0; r < 4; ++r) {
        sum += static_cast<double>(e[r]) * adjugate.e[r * 4];
    }
    const float determinant = static_cast<float>(sum);
    // A singular matrix returns the identity, and callers can't tell that apart from inverting the
    // identity itself.
    if (determinant == 0.0f) {
        return Mat4();
    }
    return adjugate / determinant;
}

Mat4 Mat4::getInverseTranspose() const {
    return getInverse().getTranspose();
}

// The transposed rotation, and the translation taken back through it: -R^T t.
Mat4 Mat4::getAffineInverse() const {
    // Gives the inverse only when the upper-left block is a pure rotation; a scaled block gives a
    // wrong result.
    const Vec3 t = inverseRotateVec3(Vec3(e[12], e[13], e[14]));
    return Mat4(e[0], e[4], e[8], 0.0f, e[1], e[5], e[9], 0.0f, e[2], e[6], e[10], 0.0f, -t.x, -t.y, -t.z,
                1.0f);
}

Mat4 Mat4::getAffineInverseTranspose() const {
    return getAffineInverse().getTranspose();
}

Mat4 Mat4::getTranspose() const {
    Mat4 result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            result.e[r * 4 + c] = e[c * 4 + r];
        }
    }
    return result;
}

void Mat4::setTranslation(const Vec3& t) {
    loadIdentity();
    setTranslationPart(t);
}

void Mat4::setTranslationPart(const Vec3& t) {
    e[12] = t.x;
    e[13] = t.y;
    e[14] = t.z;
}

void Mat4::setScale(const Vec3& v) {
    loadIdentity();
    e[0] = v.x;
    e[5] = v.y;
    e[10] = v.z;
}

void Mat4::setUniformScale(float s) {
    setScale(Vec3(s, s, s));
}

// The identity with a rotation in the plane of axes i and j, turning i towards j.
void Mat4::setPlaneRotation(double degrees, int i, int j) {
    float s, c;
    mathRotation::sineCosine(degrees, s, c);
    writePlaneRotation(e, i, j, s, c);
}

void Mat4::setRotationX(double degrees) {
    setPlaneRotation(degrees, 1, 2);
}

void Mat4::setRotationY(double degrees) {
    // Uses the pair (2, 0) rather than (0, 2), so Y turns z towards x and all three rotations
    // follow the cyclic order x, y, z.
    setPlaneRotation(degrees, 2, 0);
}

void Mat4::setRotationZ(double degrees) {
    setPlaneRotation(degrees, 0, 1);
}

// Row r goes to indices r, r + 4, r + 8; the translation column and the bottom row are left as
// they are.
void Mat4::setRotationRows(const Vec3 rows[3]) {
    for (int r = 0; r < 3; ++r) {
        e[r] = rows[r].x;
        e[r + 4] = rows[r].y;
        e[r + 8] = rows[r].z;
    }
}

void Mat4::setRotationAxis(double degrees, const Vec3& axis) {
    Vec3 rows[3];
    mathRotation::axisRotationRows(degrees, axis, rows);
    loadIdentity();
    setRotationRows(rows);
}

void Mat4::setRotationEuler(double x, double y, double z) {
    loadIdentity();
    setRotationPartEuler(x, y, z);
}

// The result is Rz * Ry * Rx, so the x rotation applies first, then y, then z. Column 0, (cos y
// cos z, cos y sin z, -sin y), shows this.
void Mat4::setRotationPartEuler(double x, double y, double z) {
    const double rx = mathRotation::degreesToRadians(x);
    const double ry = mathRotation::degreesToRadians(y);
    const double rz = mathRotation::degreesToRadians(z);
    const double cr = std::cos(rx), sr = std::sin(rx);
    const double cp = std::cos(ry), sp = std::sin(ry);
    const double cy = std::cos(rz), sy = std::sin(rz);
    e[0] = static_cast<float>(cp * cy);
    e[1] = static_cast<float>(cp * sy);
    e[2] = static_cast<float>(-sp);
    e[4] = static_cast<float>(sr * sp * cy - cr * sy);
    e[5] = static_cast<float>(sr * sp * sy + cr * cy);
    e[6] = static_cast<float>(sr * cp);
    e[8] = static_cast<float>(cr * sp * cy + sr * sy);
    e[9] = static_cast<float>(cr * sp * sy - sr * cy);
    e[10] = static_cast<float>(cr * cp);
}

void Mat4::setPerspective(float left, float right, float bottom, float top, float near, float far) {
    loadZero();
    if (left == right || top == bottom || near == far) {
        return;
    }
    const double l = left, r = right, b = bottom, t = top, n = near, f = far;
    e[0] = static_cast<float>(2.0 * n / (r - l));
    e[5] = static_cast<float>(2.0 * n / (t - b));
    e[8] = static_cast<float>((r + l) / (r - l));
    e[9] = static_cast<float>((t + b) / (t - b));
    e[11] = -1.0f;
    // A far of -1 selects an infinite far plane: as far grows, e[10] tends to -1 and e[14] tends
    // to -2 * near.
    if (far == -1.0f) {
        // Pulled in a little from -1 so that points at infinity stay just inside the clip volume.
        const double infinityScale = 0.999f;
        e[10] = static_cast<float>(-infinityScale);
        e[14] = static_cast<float>(-2.0 * n * infinityScale);
    } else {
        // With near 1 and far 3, e[10] = -2 and e[14] = -3. After division by w = -z, z = -1 maps
        // to -1 and z = -3 maps to 3 / 3 = 1.
        e[10] = static_cast<float>(-(f + n) / (f - n));
        e[14] = static_cast<float>(-2.0 * f * n / (f - n));
    }
}

void Mat4::setPerspective(float fovy, float aspect, float near, float far) {
    const float degreesToRadians = static_cast<float>(3.141592653589793 / 180.0);
    const float halfAngle = fovy * degreesToRadians / 2.0f;
    // top is the half-height at the near plane, and the width is the height times aspect. With
    // fovy 90, near 1 and aspect 2, the frustum spans x from -2 to 2 and y from -1 to 1.
    const float top = std::tan(halfAngle) * near;
    const float bottom = -top;
    setPerspective(aspect * bottom, aspect * top, bottom, top, near, far);
}

void Mat4::setOrtho(float left, float right, float bottom, float top, float near, float far) {
    loadIdentity();
    // Maps the box to the -1 to 1 cube. With left 0 and right 4, e[0] = 0.5 and e[12] = -1, so x 0
    // goes to -1 and x 4 goes to 1. z is negated, so -near maps to -1.
    e[0] = 2.0f / (right - left);
    e[5] = 2.0f / (top - bottom);
    e[10] = -2.0f / (far - near);
    e[12] = -(right + left) / (right - left);
    e[13] = -(top + bottom) / (top - bottom);
    e[14] = -(far + near) / (far - near);
}
