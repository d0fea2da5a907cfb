// Affine 3x2 matrix in GDI+ form (m11, m12, m21, m22, dx, dy; points are row vectors).
#pragma once

#include "platform/gdiplus/gptypes.h"

#include <QTransform>

// Holds an affine transform behind a GDI+ style interface. The state is a single QTransform, which
// the constructors, SetElements and setTransform replace and the composing methods multiply
// through combine. Those methods prepend by default, so the operation added last acts first on a
// point. Values are narrowed to float only on the way out, so chained operations keep the
// precision of QTransform.
class TGPMatrix {
public:
    TGPMatrix() = default;
    TGPMatrix(float m11, float m12, float m21, float m22, float dx, float dy);
    explicit TGPMatrix(const QTransform& t) : FTransform(t) {}

    // The caller owns the copy and must delete it.
    TGPMatrix* Clone() const { return new TGPMatrix(FTransform); }

    // Elements in GDI+ order: m11, m12, m21, m22, dx, dy.
    TStatus GetElements(float* elements) const;
    TStatus SetElements(float m11, float m12, float m21, float m22, float dx, float dy);
    float OffsetX() const { return float(FTransform.dx()); }
    float OffsetY() const { return float(FTransform.dy()); }

    TStatus Reset();
    TStatus Multiply(const TGPMatrix& matrix, TMatrixOrder order = MatrixOrderPrepend);
    TStatus Translate(float offsetX, float offsetY, TMatrixOrder order = MatrixOrderPrepend);
    TStatus Scale(float scaleX, float scaleY, TMatrixOrder order = MatrixOrderPrepend);
    // Angles in degrees, clockwise on a y-down surface.
    TStatus Rotate(float angle, TMatrixOrder order = MatrixOrderPrepend);
    TStatus RotateAt(float angle, const TGPPointF& center, TMatrixOrder order = MatrixOrderPrepend);
    TStatus Shear(float shearX, float shearY, TMatrixOrder order = MatrixOrderPrepend);
    TStatus Invert();

    TStatus TransformPoints(TGPPointF* points, int count = 1) const;
    // For directions and distances: dx and dy are left out, so a pure translation leaves vectors
    // unchanged.
    TStatus TransformVectors(TGPPointF* points, int count = 1) const;

    bool IsIdentity() const { return FTransform.isIdentity(); }
    bool IsInvertible() const { return FTransform.isInvertible(); }
    // Compares the elements exactly, so two matrices that differ by rounding alone are not equal.
    bool Equals(const TGPMatrix& other) const { return FTransform == other.FTransform; }

    const QTransform& transform() const { return FTransform; }
    void setTransform(const QTransform& t) { FTransform = t; }

private:
    void combine(const QTransform& t, TMatrixOrder order);

    QTransform FTransform;
};
