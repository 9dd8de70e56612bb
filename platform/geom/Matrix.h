#pragma once
#include <memory>

#include "runtime/Object.h"

namespace native {

class Point;

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
class Matrix : public rt::Object {
public:
    Matrix(double a = 1, double b = 0, double c = 0, double d = 1, double tx = 0, double ty = 0)
        : a(a), b(b), c(c), d(d), tx(tx), ty(ty) {}

    double a, b, c, d, tx, ty;

    std::shared_ptr<Matrix> clone() const { return std::make_shared<Matrix>(a, b, c, d, tx, ty); }
    void identity() { a = 1; b = 0; c = 0; d = 1; tx = 0; ty = 0; }
    void setTo(double na, double nb, double nc, double nd, double ntx, double nty);
    // Each of these applies after the current transform (the new step happens last).
    void translate(double dx, double dy) { tx += dx; ty += dy; }
    void scale(double sx, double sy);
    void rotate(double radians);
    void concat(const Matrix& m);
    // Replaces the matrix with scale, then rotation, then translation.
    void createBox(double scaleX, double scaleY, double rotation = 0, double tx = 0, double ty = 0);
    // Inverts in place; a singular matrix becomes one that maps everything to its translation's opposite.
    void invert();
    std::shared_ptr<Point> transformPoint(const Point& p) const;
    std::shared_ptr<Point> deltaTransformPoint(const Point& p) const;

    double mapX(double x, double y) const { return a * x + c * y + tx; }
    double mapY(double x, double y) const { return b * x + d * y + ty; }
    // The extremes of the four mapped corners of the rectangle (x, y, width, height).
    void mapBounds(double x, double y, double width, double height, double& x0, double& y0, double& x1,
                   double& y1) const;
    // This transform followed by `after`.
    Matrix then(const Matrix& after) const;
};

using MatrixPtr = std::shared_ptr<Matrix>;

}  // namespace native
