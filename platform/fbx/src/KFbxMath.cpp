/*
 * Arithmetic for 4-component vectors and 4x4 affine matrices. Matrices are stored column-major as
 * data[column][row], with the translation in column 3. MultT multiplies the matrix by a column
 * vector, and operator* composes matrices to match it. SetT, SetR and SetS each replace one part
 * of the matrix and keep the others: SetR keeps each column's length, which is its scale, and SetS
 * keeps each column's direction. Rotations come from fbxscene::eulerRotation in XYZ order.
 */
#include "KFbxMath.h"

#include "Transform.h"

#include <cmath>
#include <utility>

// The binary operators copy and defer to the compound ones, so each component loop exists once.
KFbxVector4 KFbxVector4::operator+(const KFbxVector4& other) const {
    KFbxVector4 sum = *this;
    return sum += other;
}

KFbxVector4 KFbxVector4::operator*(double factor) const {
    KFbxVector4 product = *this;
    return product *= factor;
}

// There is no zero check: dividing by 0 gives IEEE infinities or NaN in every component.
KFbxVector4 KFbxVector4::operator/(double divisor) const {
    KFbxVector4 quotient = *this;
    return quotient /= divisor;
}

KFbxVector4& KFbxVector4::operator+=(const KFbxVector4& other) {
    for (int i = 0; i < 4; ++i) {
        data[i] += other.data[i];
    }
    return *this;
}

KFbxVector4& KFbxVector4::operator*=(double factor) {
    for (double& component : data) {
        component *= factor;
    }
    return *this;
}

KFbxVector4& KFbxVector4::operator/=(double divisor) {
    for (double& component : data) {
        component /= divisor;
    }
    return *this;
}

// The comparison is exact: any NaN component makes two vectors unequal, and -0.0 equals 0.0.
bool operator==(const KFbxVector4& a, const KFbxVector4& b) {
    return a.data[0] == b.data[0] && a.data[1] == b.data[1] && a.data[2] == b.data[2] &&
           a.data[3] == b.data[3];
}

void KFbxXMatrix::SetIdentity() {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            data[column][row] = column == row ? 1.0 : 0.0;
        }
    }
}

namespace {

double columnLength(const KFbxVector4& column) {
    // Only the x, y and z rows are used; w is ignored, so this is the scale held by a basis
    // column.
    return std::sqrt(column[0] * column[0] + column[1] * column[1] + column[2] * column[2]);
}

} // namespace

void KFbxXMatrix::SetT(const KFbxVector4& translation) {
    // Only rows 0 to 2 of column 3 are written; row 3 and translation[3] are left unchanged.
    for (int row = 0; row < 3; ++row) {
        data[3][row] = translation[row];
    }
}

void KFbxXMatrix::SetR(const KFbxVector4& degreesXYZ) {
    const KFbxXMatrix rotation = fbxscene::eulerRotation(degreesXYZ, fbxscene::RotationOrder::XYZ);
    for (int column = 0; column < 3; ++column) {
        // Each column's length is read before that column is overwritten. A matrix scaled by
        // (2,3,4) therefore keeps those scales under the new rotation, while any shear is lost.
        const double scale = columnLength(data[column]);
        for (int row = 0; row < 3; ++row) {
            data[column][row] = rotation.data[column][row] * scale;
        }
    }
}

// A column of length zero has lost its direction; it takes its axis.
void KFbxXMatrix::SetS(const KFbxVector4& scale) {
    for (int column = 0; column < 3; ++column) {
        const double length = columnLength(data[column]);
        for (int row = 0; row < 3; ++row) {
            // Each column is normalised and then multiplied by the new scale. For example, column
            // (0,3,4) has length 5, and scale 10 makes it (0,6,8).
            const double direction = length > 0.0 ? data[column][row] / length : (row == column ? 1.0 : 0.0);
            data[column][row] = direction * scale[column];
        }
    }
}

KFbxVector4 KFbxXMatrix::GetT() const {
    // w is forced to 1 so the result reads as a point.
    return KFbxVector4(data[3][0], data[3][1], data[3][2], 1.0);
}

// Gauss-Jordan elimination with partial pivoting; a singular matrix has no inverse and gives identity.
KFbxXMatrix KFbxXMatrix::Inverse() const {
    double work[4][8];
    // `work` is the augmented matrix [A | I]. Because of the column-major storage, row r of A is
    // read from data[column][r].
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            work[row][column] = data[column][row];
            work[row][column + 4] = row == column ? 1.0 : 0.0;
        }
    }
    for (int pivot = 0; pivot < 4; ++pivot) {
        int best = pivot;
        for (int row = pivot + 1; row < 4; ++row) {
            if (std::fabs(work[row][pivot]) > std::fabs(work[best][pivot])) {
                best = row;
            }
        }
        // The negated comparison makes a NaN pivot count as singular as well as a zero one.
        if (!(std::fabs(work[best][pivot]) > 1e-300)) {
            return KFbxXMatrix();
        }
        // Whole 8-wide rows are swapped, so the identity half follows its row.
        std::swap(work[pivot], work[best]);
        const double scale = 1.0 / work[pivot][pivot];
        for (double& value : work[pivot]) {
            value *= scale;
        }
        // Every other row is eliminated, above as well as below the pivot, so the left half ends
        // as identity and the right half as the inverse.
        for (int row = 0; row < 4; ++row) {
            if (row == pivot) {
                continue;
            }
            const double factor = work[row][pivot];
            for (int column = 0; column < 8; ++column) {
                work[row][column] -= factor * work[pivot][column];
            }
        }
    }
    KFbxXMatrix inverse;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // The right half is copied back into column-major storage.
            inverse.data[column][row] = work[row][column + 4];
        }
    }
    return inverse;
}

KFbxXMatrix KFbxXMatrix::operator*(const KFbxXMatrix& other) const {
    KFbxXMatrix product;
    for (int column = 0; column < 4; ++column) {
        // Column c of the product is this matrix applied to column c of `other`. So (A*B).MultT(p)
        // equals A.MultT(B.MultT(p)): B acts first.
        product.data[column] = MultT(other.data[column]);
    }
    return product;
}

KFbxXMatrix& KFbxXMatrix::operator*=(const KFbxXMatrix& other) {
    // The product is built in a fresh matrix before assignment, so m *= m reads unchanged values.
    return *this = *this * other;
}

// Computes result[row] as the sum over columns of data[column][row] * point[column]. Point's w is
// used as given, so translation applies only in proportion to w; with w = 0, a direction is not
// translated.
KFbxVector4 KFbxXMatrix::MultT(const KFbxVector4& point) const {
    KFbxVector4 result;
    for (int row = 0; row < 4; ++row) {
        double sum = 0.0;
        for (int column = 0; column < 4; ++column) {
            sum += data[column][row] * point[column];
        }
        result[row] = sum;
    }
    return result;
}
