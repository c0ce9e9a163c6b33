#pragma once

#include "MathVector.h"

// The maths library's 4x4 float matrix, in OpenGL's column-major order: row r, column c is e[c * 4 + r],
// e12..e14 hold the translation. A matrix is affine when its bottom row is exactly (0, 0, 0, 1); the
// products test this afresh and skip the terms it makes known. Sums of products are formed in double
// precision. Rotations take degrees in double precision and are right-handed, as glRotatef's.
class Mat4 {
public:
    float e[16];

    Mat4();
    // In storage order: the first argument is e0, the fifth e4.
    Mat4(float e0, float e1, float e2, float e3, float e4, float e5, float e6, float e7, float e8, float e9,
         float e10, float e11, float e12, float e13, float e14, float e15);
    explicit Mat4(const float* values);

    // Out-of-range indices are ignored or answered with zeros.
    void setEntry(int i, float v);
    float getEntry(int i) const;
    Vec4 getRow(int i) const;
    Vec4 getColumn(int i) const;

    void loadIdentity();
    void loadZero();

    operator float*();
    operator const float*() const;

    Mat4 operator+(const Mat4& rhs) const;
    Mat4 operator-(const Mat4& rhs) const;
    // Applied to column vectors, the product applies rhs first, then this.
    Mat4 operator*(const Mat4& rhs) const;
    Mat4 operator*(float s) const;
    // An unchanged copy when s is exactly 0 or 1.
    Mat4 operator/(float s) const;
    Mat4 operator-() const;
    bool operator==(const Mat4& rhs) const;
    bool operator!=(const Mat4& rhs) const;
    void operator+=(const Mat4& rhs) { *this = *this + rhs; }
    void operator-=(const Mat4& rhs) { *this = *this - rhs; }
    void operator*=(const Mat4& rhs) { *this = *this * rhs; }
    void operator*=(float s) { *this = *this * s; }
    void operator/=(float s) { *this = *this / s; }

    Vec4 operator*(Vec4 v) const;

    // The upper 3x3 part times v, and its transpose times v.
    Vec3 rotateVec3(const Vec3& v) const;
    Vec3 inverseRotateVec3(const Vec3& v) const;
    Vec3 translateVec3(const Vec3& v) const;
    Vec3 inverseTranslateVec3(const Vec3& v) const;

    // The identity when the determinant is exactly 0.
    Mat4 getInverse() const;
    Mat4 getInverseTranspose() const;
    // Only for a rotation plus a translation; neither is checked.
    Mat4 getAffineInverse() const;
    Mat4 getAffineInverseTranspose() const;
    Mat4 getTranspose() const;
    void invert() { *this = getInverse(); }
    void invertTranspose() { *this = getInverseTranspose(); }
    void affineInvert() { *this = getAffineInverse(); }
    void affineInvertTranspose() { *this = getAffineInverseTranspose(); }
    void transpose() { *this = getTranspose(); }

    void setTranslation(const Vec3& t);
    void setTranslationPart(const Vec3& t);
    void setScale(const Vec3& v);
    void setUniformScale(float s);
    void setRotationX(double degrees);
    void setRotationY(double degrees);
    void setRotationZ(double degrees);
    void setRotationAxis(double degrees, const Vec3& axis);
    // Turns about X first, then Y, then Z.
    void setRotationEuler(double x, double y, double z);
    // Writes the upper 3x3 part only.
    void setRotationPartEuler(double x, double y, double z);
    // A degenerate frustum gives the zero matrix; far == -1 puts the far plane at infinity.
    void setPerspective(float left, float right, float bottom, float top, float near, float far);
    void setPerspective(float fovy, float aspect, float near, float far);
    void setOrtho(float left, float right, float bottom, float top, float near, float far);

private:
    bool isAffine() const;
    float at(int r, int c) const { return e[c * 4 + r]; }
    float productEntry(const Mat4& rhs, int r, int c, bool rhsAffine) const;
    float cofactor(int r, int c, const double lowPairs[4][4], const double highPairs[4][4]) const;
    void setPlaneRotation(double degrees, int i, int j);
    void setRotationRows(const Vec3 rows[3]);
};

Mat4 operator*(float s, const Mat4& m);
