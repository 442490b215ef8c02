#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>

class ResizableDivider;

// Two panes, one above or beside the other, and a divider the performer drags to share the
// space. The share (the ratio of the extent along the split axis given to the first pane) is
// the caller's: setRatio() lays it out unchanged, and every drag step writes a new ratio,
// clamped to [minRatio, maxRatio] (the upper limit applied last), through ratioChanged().
// The first pane gets exactly its share; the divider's 8 pixels come out of the second pane.
class ResizableSplitView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double ratio READ ratio WRITE setRatio NOTIFY ratioChanged)
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY isDraggingChanged)

public:
    static constexpr int dividerThickness = 8;
    static constexpr int dragEndDelayMs = 100;

    ResizableSplitView(double ratio, double minRatio, double maxRatio, bool isVertical,
                       QWidget* first, QWidget* second, QWidget* parent = nullptr);

    double ratio() const { return ratio_; }
    void setRatio(double ratio);
    double minRatio() const { return minRatio_; }
    double maxRatio() const { return maxRatio_; }
    bool isVertical() const { return isVertical_; }
    bool isDragging() const { return isDragging_; }

    QWidget* firstPane() const { return first_; }
    QWidget* secondPane() const { return second_; }
    ResizableDivider* divider() const { return divider_; }

Q_SIGNALS:
    // Written on every step of a drag, also when the value stays the same.
    void ratioChanged(double ratio);
    void isDraggingChanged(bool isDragging);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    int extent() const;
    double along(QPointF point) const;
    void dragTo(QPointF windowPosition);
    void setDragging(bool isDragging);

    double ratio_;
    const double minRatio_;
    const double maxRatio_;
    const bool isVertical_;
    QPointer<QWidget> first_;
    QPointer<QWidget> second_;
    ResizableDivider* divider_;
    bool isDragging_ = false;
    double ratioAtPress_ = 0;
    QPointF pressPosition_;
};
