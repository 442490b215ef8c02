#pragma once

#include <QWidget>

// A translucent rounded surface with a hairline outline and a deep shadow, around one content
// widget padded on all four edges. The widget reserves room around the surface for the shadow;
// surfaceRect() is the rounded rectangle itself.
class StageSurface : public QWidget {
    Q_OBJECT

public:
    StageSurface(qreal cornerRadius, int padding, QWidget* content, QWidget* parent = nullptr);

    QRect surfaceRect() const;
    // The widget's width for a surface of the given width.
    static int widthForSurfaceWidth(int surfaceWidth);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const qreal cornerRadius_;
};
