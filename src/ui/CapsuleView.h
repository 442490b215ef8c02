#pragma once

#include <QWidget>

class QHBoxLayout;
class QPainter;

// A small capsule of the stage look around a row of items: a faint white fill outlined in a
// hairline, with the given padding and spacing. The status chips are made of these.
class CapsuleView : public QWidget {
    Q_OBJECT

public:
    CapsuleView(int horizontalPadding, int verticalPadding, int spacing, QWidget* parent = nullptr);

    QHBoxLayout* row() const { return row_; }

    // The capsule's fill and outline over the rectangle: the status pills are drawn so too.
    static void paintCapsule(QPainter& painter, const QRectF& rect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* row_;
};
