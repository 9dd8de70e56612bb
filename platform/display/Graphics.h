#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/geom/Rectangle.h"
#include "runtime/Object.h"

namespace native {

class BoundsAccumulator;
class Renderer;
class Tilesheet;
struct RenderState;

// Vector drawing kept as a list of commands and drawn each frame by the owning Sprite. Colours use their low 24
// bits; alpha is separate (0..1). Fills use the even-odd rule and are closed back to their start; lines are drawn
// with square ends, their width scaling with the object (at least one pixel).
class Graphics : public rt::Object {
public:
    void beginFill(int color, double alpha = 1);
    void endFill();
    // A thickness that is not a number (the default, as when called with no arguments) turns lines off; 0 draws
    // hairlines one pixel wide.
    void lineStyle(double thickness = std::numeric_limits<double>::quiet_NaN(), int color = 0, double alpha = 1);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void drawRect(double x, double y, double width, double height);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);
    // Removes everything drawn and the current fill and line style.
    void clear();
    // Queues a batch of tiles of the sheet (see Tilesheet::drawTiles); drawn in order with the other drawing.
    void drawTiles(const std::shared_ptr<Tilesheet>& sheet, std::vector<double> data, bool smooth = false,
                   int flags = 0);

    void _render(Renderer& renderer, const RenderState& state) const;
    bool _bounds(Rectangle& out) const;
    bool _hitTest(double x, double y) const;

private:
    struct LineStyle {
        bool on = false;
        double thickness = 0;
        std::uint32_t argb = 0;
    };
    struct Stroke {
        std::vector<double> points;  // x, y pairs
        LineStyle style;
    };
    // Fills and lines drawn between two fill changes.
    struct Shape {
        std::vector<std::vector<double>> contours;
        bool filled = false;
        std::uint32_t fillArgb = 0;
        std::vector<Stroke> strokes;
        bool empty() const { return contours.empty() && strokes.empty(); }
    };
    struct TileBatch {
        std::shared_ptr<Tilesheet> sheet;
        std::vector<double> data;
        bool smooth;
        int flags;
    };
    struct Item {
        std::shared_ptr<const Shape> shape;
        std::shared_ptr<const TileBatch> tiles;
    };

    // Ends the current contour and line, keeping them in the open shape.
    void _endPath();
    // Moves the open shape into the item list.
    void _commit();
    void _renderShape(const Shape& shape, Renderer& renderer, const RenderState& state) const;
    static void _shapeBounds(const Shape& shape, BoundsAccumulator& box);
    static void _tileBounds(const TileBatch& batch, BoundsAccumulator& box);

    std::vector<Item> _items;
    Shape _open;
    std::vector<double> _contour;
    std::vector<double> _line;
    bool _filling = false;
    std::uint32_t _fillArgb = 0;
    LineStyle _lineStyle;
    double _penX = 0;
    double _penY = 0;
};

using GraphicsPtr = std::shared_ptr<Graphics>;

}  // namespace native
