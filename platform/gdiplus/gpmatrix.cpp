// Affine matrix operations with GDI+'s prepend and append orders.
#include "platform/gdiplus/gpmatrix.h"

// Wraps a QTransform and changes it in GDI+'s terms. Each operation that composes builds its own
// small transform and hands it to combine, the one place where prepend and append are told apart.
// Points and vectors are mapped in place, vectors without the offset. Invert is the only operation
// here that can report failure.
TGPMatrix::TGPMatrix(float m11, float m12, float m21, float m22, float dx, float dy)
    : FTransform(m11, m12, m21, m22, dx, dy)
{
}

TStatus TGPMatrix::GetElements(float* elements) const
{
    elements[0] = float(FTransform.m11());
    elements[1] = float(FTransform.m12());
    elements[2] = float(FTransform.m21());
    elements[3] = float(FTransform.m22());
    elements[4] = float(FTransform.dx());
    elements[5] = float(FTransform.dy());
    return Ok;
}

TStatus TGPMatrix::SetElements(float m11, float m12, float m21, float m22, float dx, float dy)
{
    // The third column stays 0, 0, 1, which keeps the matrix affine.
    FTransform.setMatrix(m11, m12, 0, m21, m22, 0, dx, dy, 1);
    return Ok;
}

TStatus TGPMatrix::Reset()
{
    FTransform.reset();
    return Ok;
}

// Row vectors: with prepend the new matrix acts first, so it stands on the left.
void TGPMatrix::combine(const QTransform& t, TMatrixOrder order)
{
    // On a matrix that scales by 2, Translate(10, 0) takes x = 1 to (1 + 10) * 2 = 22 when
    // prepended and to 1 * 2 + 10 = 12 when appended.
    FTransform = order == MatrixOrderPrepend ? t * FTransform : FTransform * t;
}

TStatus TGPMatrix::Multiply(const TGPMatrix& matrix, TMatrixOrder order)
{
    combine(matrix.FTransform, order);
    return Ok;
}

TStatus TGPMatrix::Translate(float offsetX, float offsetY, TMatrixOrder order)
{
    combine(QTransform::fromTranslate(offsetX, offsetY), order);
    return Ok;
}

TStatus TGPMatrix::Scale(float scaleX, float scaleY, TMatrixOrder order)
{
    combine(QTransform::fromScale(scaleX, scaleY), order);
    return Ok;
}

TStatus TGPMatrix::Rotate(float angle, TMatrixOrder order)
{
    // QTransform::rotate turns clockwise on a y-down surface, as GDI+ does.
    QTransform r;
    r.rotate(angle);
    combine(r, order);
    return Ok;
}

TStatus TGPMatrix::RotateAt(float angle, const TGPPointF& center, TMatrixOrder order)
{
    QTransform r;
    r.rotate(angle);
    // Read from left to right: centre to the origin, turn, move back. The product is made before
    // combining, so that the order applies to it as a whole.
    const QTransform t =
        QTransform::fromTranslate(-center.X, -center.Y) * r * QTransform::fromTranslate(center.X, center.Y);
    combine(t, order);
    return Ok;
}

TStatus TGPMatrix::Shear(float shearX, float shearY, TMatrixOrder order)
{
    // shearX adds to x in proportion to y: Shear(2, 0) takes (1, 3) to (7, 3).
    combine(QTransform(1, shearY, shearX, 1, 0, 0), order);
    return Ok;
}

TStatus TGPMatrix::Invert()
{
    bool ok = false;
    const QTransform inv = FTransform.inverted(&ok);
    // For a singular matrix inverted returns the identity, so ok must be tested first; FTransform
    // then stays as it was.
    if (!ok)
        return InvalidParameter;
    FTransform = inv;
    return Ok;
}

TStatus TGPMatrix::TransformPoints(TGPPointF* points, int count) const
{
    for (int i = 0; i < count; ++i)
        points[i] = TGPPointF::fromQPointF(FTransform.map(points[i].toQPointF()));
    return Ok;
}

TStatus TGPMatrix::TransformVectors(TGPPointF* points, int count) const
{
    for (int i = 0; i < count; ++i) {
        const float x = points[i].X, y = points[i].Y;
        points[i] = TGPPointF(float(FTransform.m11() * x + FTransform.m21() * y),
                              float(FTransform.m12() * x + FTransform.m22() * y));
    }
    return Ok;
}
