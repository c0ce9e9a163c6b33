#pragma once

// The maths library's float vectors. Rotations take degrees in double precision and are right-handed:
// seen from the tip of the axis, a positive angle turns counter-clockwise. Each rotating or packing
// member comes in a pair: getX returns the new vector, X replaces this one with it. Copies are plain
// field-by-field copies.

class Vec2 {
public:
    float x;
    float y;

    Vec2(float x, float y);

    Vec2 operator*(float s) const;
    bool operator==(const Vec2& other) const;
    float getLength() const;
    // A zero or unit vector stays as it is.
    void normalize();
    Vec2 getNormalized() const;
};

Vec2 operator*(float s, const Vec2& v);

class Vec3 {
public:
    float x;
    float y;
    float z;

    Vec3();
    Vec3(float x, float y, float z);

    Vec3 operator+(const Vec3& r) const;
    Vec3 operator-(const Vec3& r) const;
    Vec3 operator*(float s) const;
    // Division by exactly 0 gives (0, 0, 0); the in-place form then leaves the vector unchanged.
    Vec3 operator/(float s) const;
    void operator/=(float s);
    bool operator==(const Vec3& r) const;

    float dot(const Vec3& r) const;
    Vec3 cross(const Vec3& r) const;
    float getLength() const;
    // A zero or unit vector stays as it is.
    void normalize();
    Vec3 getNormalized() const;

    Vec3 getRotatedX(double degrees) const;
    Vec3 getRotatedY(double degrees) const;
    Vec3 getRotatedZ(double degrees) const;
    // The axis need not be of unit length; a zero axis scales the vector by the angle's cosine.
    Vec3 getRotatedAxis(double degrees, const Vec3& axis) const;
    void rotateX(double degrees) { *this = getRotatedX(degrees); }
    void rotateY(double degrees) { *this = getRotatedY(degrees); }
    void rotateZ(double degrees) { *this = getRotatedZ(degrees); }
    void rotateAxis(double degrees, const Vec3& axis) { *this = getRotatedAxis(degrees, axis); }

    // Maps a direction's components from [-1, 1] to [0, 1].
    Vec3 getPackedTo01() const;
    void packTo01() { *this = getPackedTo01(); }
};

Vec3 operator*(float s, const Vec3& v);

class Vec4 {
public:
    float x;
    float y;
    float z;
    float w;

    Vec4(float x, float y, float z, float w);
    // A point: w = 1.
    explicit Vec4(const Vec3& v);

    operator float*();
    Vec4 operator*(float s) const;
    bool operator==(const Vec4& other) const;
    // Divides by w unless w is exactly 0 or 1.
    Vec3 toVec3() const;

    // Rotate (x, y, z); w is kept.
    Vec4 getRotatedX(double degrees) const;
    Vec4 getRotatedY(double degrees) const;
    Vec4 getRotatedZ(double degrees) const;
    Vec4 getRotatedAxis(double degrees, const Vec3& axis) const;
    void rotateX(double degrees) { *this = getRotatedX(degrees); }
    void rotateY(double degrees) { *this = getRotatedY(degrees); }
    void rotateZ(double degrees) { *this = getRotatedZ(degrees); }
    void rotateAxis(double degrees, const Vec3& axis) { *this = getRotatedAxis(degrees, axis); }

private:
    Vec4 withXyz(const Vec3& v) const;
};

Vec4 operator*(float s, const Vec4& v);
