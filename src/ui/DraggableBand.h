#pragma once

#include <QPointF>
#include <QWidget>

// A band the performer drags with the left button, such as the divider between two panes. Its
// whole rectangle is the hit area; it reports the press, every move while the button is held and
// the release, with the pointer's position in the window (which stays put while the band itself
// moves with the drag). What the band looks like and what the drag changes are its subclass's and
// its owner's business.
class DraggableBand : public QWidget {
    Q_OBJECT

public:
    explicit DraggableBand(QWidget* parent = nullptr);

Q_SIGNALS:
    void pressed(QPointF windowPosition);
    void moved(QPointF windowPosition);
    void released();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
