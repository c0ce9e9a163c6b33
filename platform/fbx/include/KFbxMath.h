// The reader's vectors and its 4x4 affine matrix, all in doubles.
#pragma once

class KFbxVector2 {
public:
    KFbxVector2() = default;
    KFbxVector2(double x, double y) : data{x, y} {}

    double& operator[](int i) { return data[i]; }
    const double& operator[](int i) const { return data[i]; }
    friend bool operator==(const KFbxVector2& a, const KFbxVector2& b) {
        return a.data[0] == b.data[0] && a.data[1] == b.data[1];
    }

    double data[2] = {0.0, 0.0};
};

class KFbxVector4 {
public:
    KFbxVector4() = default;
    KFbxVector4(double x, double y, double z, double w = 1.0) : data{x, y, z, w} {}

    double& operator[](int i) { return data[i]; }
    const double& operator[](int i) const { return data[i]; }

    // All four components take part, w included.
    KFbxVector4 operator+(const KFbxVector4& other) const;
    KFbxVector4 operator*(double factor) const;
    KFbxVector4 operator/(double divisor) const;
    KFbxVector4& operator+=(const KFbxVector4& other);
    KFbxVector4& operator*=(double factor);
    KFbxVector4& operator/=(double divisor);
    friend bool operator==(const KFbxVector4& a, const KFbxVector4& b);

    double data[4] = {0.0, 0.0, 0.0, 0.0};
};

// Column-major like OpenGL: data[i] is column i, so that the translation sits in entries 12-14 of the
// 16 doubles; points are columns, and (A * B).MultT(v) == A.MultT(B.MultT(v)).
class KFbxXMatrix {
public:
    KFbxXMatrix() { SetIdentity(); }

    void SetIdentity();
    // Each sets its own part of the affine transform T * R * S and keeps the others: the translation,
    // the Euler rotation (degrees, X applied first, then Y, then Z; the scale stays) or the scale (the
    // rotation stays). From identity, SetT, SetR and SetS give T * R * S; a negative scale needs SetS
    // after SetR, as a rotation set later keeps only the size of the scale.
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
    KFbxVector4& operator[](int i) { return data[i]; }
    const KFbxVector4& operator[](int i) const { return data[i]; }
    double* Buffer() { return data[0].data; }
    const double* Buffer() const { return data[0].data; }

private:
    KFbxVector4 data[4];
};
