/*
 * Implements the mathRotation helpers and the arithmetic of Vec2, Vec3 and Vec4. Angles are in
 * degrees: each is converted in double, and its sine and cosine are rounded to float once. Each
 * rotation turns counter-clockwise about its axis. Normalization leaves zero and unit vectors
 * untouched. Vec4 rotations turn x, y, z and keep w.
 */
#include "MathVector.h"

#include "MathRotation.h"

#include <cmath>

namespace mathRotation {

double degreesToRadians(double degrees) {
    return 3.141592653589793 * degrees / 180.0;
}

void sineCosine(double degrees, float& s, float& c) {
    const double radians = degreesToRadians(degrees);
    s = static_cast<float>(std::sin(radians));
    c = static_cast<float>(std::cos(radians));
}

void axisRotationRows(double degrees, const Vec3& axis, Vec3 rows[3]) {
    const Vec3 u = axis.getNormalized();
    float s, c;
    sineCosine(degrees, s, c);
    // Rodrigues' form, where the diagonal u² + (1 - u²) c equals c + u² t. With axis z and 90
    // degrees, rows[0] = (0, -1, 0) and rows[1] = (1, 0, 0), so (1, 0, 0) goes to (0, 1, 0).
    const float t = 1.0f - c;
    rows[0] = Vec3(u.x * u.x + (1.0f - u.x * u.x) * c, u.x * u.y * t - s * u.z, u.x * u.z * t + s * u.y);
    rows[1] = Vec3(u.x * u.y * t + s * u.z, u.y * u.y + (1.0f - u.y * u.y) * c, u.y * u.z * t - s * u.x);
    rows[2] = Vec3(u.x * u.z * t - s * u.y, u.y * u.z * t + s * u.x, u.z * u.z + (1.0f - u.z * u.z) * c);
}

} // namespace mathRotation

using mathRotation::sineCosine;

namespace {

// A zero or unit vector stays as it is; otherwise every component is multiplied by one reciprocal.
template <typename V>
void normalizeInPlace(V& v) {
    const float l = v.getLength();
    // The comparisons are exact: a zero vector would divide by zero, and a unit vector would only
    // pick up rounding.
    if (l == 1.0f || l == 0.0f) {
        return;
    }
    v = v * (1.0f / l);
}

template <typename V>
V normalizedCopy(const V& v) {
    V result(v);
    result.normalize();
    return result;
}

} // namespace

Vec2::Vec2(float x, float y) : x(x), y(y) {}

Vec2 Vec2::operator*(float s) const {
    return Vec2(x * s, y * s);
}

Vec2 operator*(float s, const Vec2& v) {
    return v * s;
}

bool Vec2::operator==(const Vec2& other) const {
    return x == other.x && y == other.y;
}

float Vec2::getLength() const {
    return std::sqrt(x * x + y * y);
}

void Vec2::normalize() {
    normalizeInPlace(*this);
}

Vec2 Vec2::getNormalized() const {
    return normalizedCopy(*this);
}

Vec3::Vec3() : x(0.0f), y(0.0f), z(0.0f) {}

Vec3::Vec3(float x, float y, float z) : x(x), y(y), z(z) {}

Vec3 Vec3::operator+(const Vec3& r) const {
    return Vec3(x + r.x, y + r.y, z + r.z);
}

Vec3 Vec3::operator-(const Vec3& r) const {
    return Vec3(x - r.x, y - r.y, z - r.z);
}

Vec3 Vec3::operator*(float s) const {
    return Vec3(x * s, y * s, z * s);
}

Vec3 operator*(float s, const Vec3& v) {
    return v * s;
}

// Dividing by zero gives the zero vector here, while /= below leaves the vector unchanged.
Vec3 Vec3::operator/(float s) const {
    if (s == 0.0f) {
        return Vec3();
    }
    return Vec3(x / s, y / s, z / s);
}

void Vec3::operator/=(float s) {
    if (s == 0.0f) {
        return;
    }
    x /= s;
    y /= s;
    z /= s;
}

bool Vec3::operator==(const Vec3& r) const {
    return x == r.x && y == r.y && z == r.z;
}

float Vec3::dot(const Vec3& r) const {
    return x * r.x + y * r.y + z * r.z;
}

// Right-handed: x cross y is z.
Vec3 Vec3::cross(const Vec3& r) const {
    return Vec3(y * r.z - z * r.y, z * r.x - x * r.z, x * r.y - y * r.x);
}

float Vec3::getLength() const {
    return std::sqrt(x * x + y * y + z * z);
}

void Vec3::normalize() {
    normalizeInPlace(*this);
}

Vec3 Vec3::getNormalized() const {
    return normalizedCopy(*this);
}

// A zero angle returns the components untouched rather than through a sine and cosine.
Vec3 Vec3::getRotatedX(double degrees) const {
    if (degrees == 0.0) {
        return *this;
    }
    float s, c;
    sineCosine(degrees, s, c);
    // Turns y towards z: 90 degrees takes (0, 1, 0) to (0, 0, 1).
    return Vec3(x, y * c - z * s, y * s + z * c);
}

Vec3 Vec3::getRotatedY(double degrees) const {
    if (degrees == 0.0) {
        return *this;
    }
    float s, c;
    sineCosine(degrees, s, c);
    // Turns z towards x: 90 degrees takes (0, 0, 1) to (1, 0, 0).
    return Vec3(x * c + z * s, y, -x * s + z * c);
}

Vec3 Vec3::getRotatedZ(double degrees) const {
    if (degrees == 0.0) {
        return *this;
    }
    float s, c;
    sineCosine(degrees, s, c);
    // Turns x towards y, matching the axis form with axis z.
    return Vec3(x * c - y * s, x * s + y * c, z);
}

Vec3 Vec3::getRotatedAxis(double degrees, const Vec3& axis) const {
    if (degrees == 0.0) {
        return *this;
    }
    Vec3 rotMatrixRows[3];
    mathRotation::axisRotationRows(degrees, axis, rotMatrixRows);
    // Each row dotted with this vector gives one component of the rotated vector.
    return Vec3(dot(rotMatrixRows[0]), dot(rotMatrixRows[1]), dot(rotMatrixRows[2]));
}

Vec3 Vec3::getPackedTo01() const {
    Vec3 temp(*this);
    temp.normalize();
    // Maps each component of the unit vector from -1..1 to 0..1, so (0, 0, -2) becomes (0.5, 0.5,
    // 0).
    return temp * 0.5f + Vec3(0.5f, 0.5f, 0.5f);
}

Vec4::Vec4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

// Setting w to 1 makes the result a point.
Vec4::Vec4(const Vec3& v) : x(v.x), y(v.y), z(v.z), w(1.0f) {}

Vec4::operator float*() {
    return &x;
}

Vec4 Vec4::operator*(float s) const {
    return Vec4(x * s, y * s, z * s, w * s);
}

Vec4 operator*(float s, const Vec4& v) {
    return v * s;
}

bool Vec4::operator==(const Vec4& other) const {
    return x == other.x && y == other.y && z == other.z && w == other.w;
}

Vec3 Vec4::toVec3() const {
    // When w is 0 or 1, x, y, z are returned as they are. Otherwise they are divided by w, so (2,
    // 4, 6, 2) gives (1, 2, 3).
    if (w == 0.0f || w == 1.0f) {
        return Vec3(x, y, z);
    }
    return Vec3(x / w, y / w, z / w);
}

// Replaces x, y, z and keeps w, which the rotations below rely on.
Vec4 Vec4::withXyz(const Vec3& v) const {
    return Vec4(v.x, v.y, v.z, w);
}

Vec4 Vec4::getRotatedX(double degrees) const {
    return withXyz(Vec3(x, y, z).getRotatedX(degrees));
}

Vec4 Vec4::getRotatedY(double degrees) const {
    return withXyz(Vec3(x, y, z).getRotatedY(degrees));
}

Vec4 Vec4::getRotatedZ(double degrees) const {
    return withXyz(Vec3(x, y, z).getRotatedZ(degrees));
}

Vec4 Vec4::getRotatedAxis(double degrees, const Vec3& axis) const {
    return withXyz(Vec3(x, y, z).getRotatedAxis(degrees, axis));
}
