#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

// The small pictograms of the stage look (notices, placeholders), drawn as vector shapes so they
// stay sharp at every size. A symbol sits in a square a little larger than its font size.
class StageSymbol : public QWidget {
    Q_OBJECT

public:
    enum class Shape {
        infoCircleFill,
        checkmarkCircleFill,
        exclamationmarkTriangleFill,
        xmarkOctagonFill,
        rectangle3Offgrid,
    };

    StageSymbol(Shape shape, const QColor& color, int fontPixelSize, QWidget* parent = nullptr);

    Shape shape() const { return shape_; }
    QColor color() const { return color_; }

    QSize sizeHint() const override;

    static void paint(QPainter& painter, const QRectF& box, Shape shape, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Shape shape_;
    const QColor color_;
    const int side_;
};
