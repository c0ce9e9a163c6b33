// The reader's vectors and its 4x4 affine matrix, all in doubles.
#pragma once

class KFbxVector2 {
public:
    KFbxVector2() = default;
    KFbxVector2(double x, double y) : mData{x, y} {}

    double& operator[](int i) { return mData[i]; }
    const double& operator[](int i) const { return mData[i]; }
    friend bool operator==(const KFbxVector2& a, const KFbxVector2& b) {
        return a.mData[0] == b.mData[0] && a.mData[1] == b.mData[1];
    }

    double mData[2] = {0.0, 0.0};
};

class KFbxVector4 {
public:
    KFbxVector4() = default;
    KFbxVector4(double x, double y, double z, double w = 1.0) : mData{x, y, z, w} {}

    double& operator[](int i) { return mData[i]; }
    const double& operator[](int i) const { return mData[i]; }

    // All four components take part, w included.
    KFbxVector4 operator+(const KFbxVector4& other) const;
    KFbxVector4 operator*(double factor) const;
    KFbxVector4 operator/(double divisor) const;
    KFbxVector4& operator+=(const KFbxVector4& other);
    KFbxVector4& operator*=(double factor);
    KFbxVector4& operator/=(double divisor);
    friend bool operator==(const KFbxVector4& a, const KFbxVector4& b);

    double mData[4] = {0.0, 0.0, 0.0, 0.0};
};

// Column-major like OpenGL: mData[i] is column i, so that the translation sits in entries 12-14 of the
// 16 doubles; points are columns, and (A * B).MultT(v) == A.MultT(B.MultT(v)).
class KFbxXMatrix {
public:
    KFbxXMatrix() { SetIdentity(); }

    void SetIdentity();
    // Replace the matrix by a pure translation, an Euler rotation (degrees, X applied first, then Y,
    // then Z) or a scale; applied in the order T, R, S they compose as T * R * S.
    void SetT(const KFbxVector4& translation);
    void SetR(const KFbxVector4& degreesXYZ);
    void SetS(const KFbxVector4& scale);
    KFbxVector4 GetT() const;

    KFbxXMatrix Inverse() const;
    KFbxXMatrix operator*(const KFbxXMatrix& other) const;
    KFbxXMatrix& operator*=(const KFbxXMatrix& other);
    // The full product with the point, w included.
    KFbxVector4 MultT(const KFbxVector4& point) const;

    // Column i; m[i][j] is entry 4 * i + j of the 16.
    KFbxVector4& operator[](int i) { return mData[i]; }
    const KFbxVector4& operator[](int i) const { return mData[i]; }
    double* Buffer() { return mData[0].mData; }
    const double* Buffer() const { return mData[0].mData; }

private:
    KFbxVector4 mData[4];
};
