#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class QPainter;

// The dot of a status (the output's, in the status panel): a small circle in the state's colour
// and, while live, a soft glow and a ring that grows from the dot's size to 1.6 times it while
// fading out, once every 1.4 s.
//
// The pulse stays on screen for the whole show, so it is drawn cheaply: a timer at a low rate
// repaints only the dot's own small square, with the ring's size and fade taken from the time
// since the pulse began.
class StatusDot : public QWidget {
    Q_OBJECT

public:
    static constexpr int dotDiameter = 8;
    static constexpr int ringDiameter = 14;
    static constexpr double ringGrowth = 1.6;
    static constexpr int pulseDurationMs = 1400;
    // Repaints of the ring per second: enough for a soft fade on a status dot.
    static constexpr int pulseFramesPerSecond = 20;

    explicit StatusDot(QWidget* parent = nullptr);

    // Live starts the pulse from its beginning; off stops it at once.
    void setState(const QColor& color, bool isLive);
    bool isPulsing() const { return pulseTimer_.isActive(); }
    QColor color() const { return color_; }
    // 0 → 1 over one pulse, eased out; 0 while not pulsing.
    double pulsePhase() const;

    // The dot alone, without glow or ring, centred on the point: the status pills draw it too.
    static void paintDot(QPainter& painter, const QPointF& centre, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void followLiveState();

    QColor color_;
    bool isLive_ = false;
    QTimer pulseTimer_;
    QElapsedTimer pulseClock_;
};
