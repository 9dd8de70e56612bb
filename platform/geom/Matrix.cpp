/*
 * Implements the affine matrix operations. Chained edits rest on then, which composes this
 * transform with a later one: concat and rotate assign its result back, while scale and translate
 * change the coefficients directly with the same later-step meaning. mapBounds gives the
 * axis-aligned extent of a transformed rectangle, and the RT_CLASS block exposes the six
 * coefficients to scripts.
 */
#include "platform/geom/Matrix.h"

#include <algorithm>
#include <cmath>

#include "platform/geom/Point.h"
#include "runtime/ClassInfo.h"

namespace native {

void Matrix::mapBounds(double x, double y, double width, double height, double& x0, double& y0, double& x1,
                       double& y1) const {
    // All four corners are mapped because rotation or skew can put any of them at an extreme; a
    // 90° rotation of (0, 0, 2, 1) gives x from -1 to 0 and y from 0 to 2.
    const double xs[4] = {x, x + width, x, x + width};
    const double ys[4] = {y, y, y + height, y + height};
    x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        double px = mapX(xs[i], ys[i]), py = mapY(xs[i], ys[i]);
        x0 = std::min(x0, px); y0 = std::min(y0, py);
        x1 = std::max(x1, px); y1 = std::max(y1, py);
    }
}

void Matrix::setTo(double na, double nb, double nc, double nd, double ntx, double nty) {
    a = na; b = nb; c = nc; d = nd; tx = ntx; ty = nty;
}

void Matrix::scale(double sx, double sy) {
    // Scaling after the transform multiplies every term of the output x (a, c, tx) by sx and every
    // term of the output y (b, d, ty) by sy.
    a *= sx; c *= sx; tx *= sx;
    b *= sy; d *= sy; ty *= sy;
}

void Matrix::rotate(double radians) {
    double cs = std::cos(radians), sn = std::sin(radians);
    concat(Matrix(cs, sn, -sn, cs, 0, 0));
}

void Matrix::concat(const Matrix& m) { *this = then(m); }

Matrix Matrix::then(const Matrix& m) const {
    // A point goes through this matrix first and then m, so this translation is also scaled and
    // rotated by m. Example: a translation by (10, 0) followed by a scale of 2 gives tx = 20.
    return Matrix(a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d,
                  tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty);
}

void Matrix::createBox(double scaleX, double scaleY, double rotation, double ntx, double nty) {
    double cs = std::cos(rotation), sn = std::sin(rotation);
    // Matches a scale by (scaleX, scaleY) followed by a rotation; the translation is set
    // afterwards, so it is neither scaled nor rotated.
    setTo(scaleX * cs, scaleX * sn, -scaleY * sn, scaleY * cs, ntx, nty);
}

void Matrix::invert() {
    double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) {
        setTo(0, 0, 0, 0, -tx, -ty);
        return;
    }
    // The 2x2 part is the adjugate divided by the determinant, and the new translation is the old
    // one sent through that inverse and negated. Example: a = 2, d = 4, tx = 6 gives det 8, ia =
    // 0.5, id = 0.25 and itx = -3.
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    double itx = -(ia * tx + ic * ty), ity = -(ib * tx + id * ty);
    setTo(ia, ib, ic, id, itx, ity);
}

std::shared_ptr<Point> Matrix::transformPoint(const Point& p) const {
    return std::make_shared<Point>(mapX(p.x, p.y), mapY(p.x, p.y));
}

std::shared_ptr<Point> Matrix::deltaTransformPoint(const Point& p) const {
    // Leaves tx and ty out, so it maps directions and offsets rather than positions.
    return std::make_shared<Point>(a * p.x + c * p.y, b * p.x + d * p.y);
}

RT_CLASS(Matrix, void, "native.geom.Matrix") {
    c.constructor<double, double, double, double, double, double>()
        .field("a", &Matrix::a)
        .field("b", &Matrix::b)
        .field("c", &Matrix::c)
        .field("d", &Matrix::d)
        .field("tx", &Matrix::tx)
        .field("ty", &Matrix::ty);
}

}  // namespace native
