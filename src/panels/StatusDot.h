#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

// The dot of the output status: a small circle in the state's colour and, while live, a soft glow
// and a ring that grows from the dot's size to 1.6 times it while fading out, once every 1.4 s.
class StatusDot : public QWidget {
    Q_OBJECT

public:
    static constexpr int dotDiameter = 8;
    static constexpr int ringDiameter = 14;
    static constexpr double ringGrowth = 1.6;
    static constexpr int pulseDurationMs = 1400;

    explicit StatusDot(QWidget* parent = nullptr);

    // Live starts the pulse from its beginning; off stops it at once.
    void setState(const QColor& color, bool isLive);
    bool isPulsing() const { return pulse_.state() == QAbstractAnimation::Running; }
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void followLiveState();

    QColor color_;
    bool isLive_ = false;
    // 0 → 1 over one pulse.
    double phase_ = 0;
    QVariantAnimation pulse_;
};
