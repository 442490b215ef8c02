#pragma once

#include "platform/HostClock.h"

#include <QObject>
#include <QTimer>

class QPainter;
class QSizeF;

// "Ctrl L to exit live mode": a capsule at the bottom centre of an output that covers the main
// display. Fully visible for 4.5 s after it is put on screen, then it fades out over 0.8 s and
// stays invisible (and never takes a click) until it is put on screen again. Main thread.
class ExitLiveModeHint : public QObject {
    Q_OBJECT

public:
    static constexpr double visibleDuration = 4.5;
    static constexpr double fadeDuration = 0.8;

    explicit ExitLiveModeHint(const Clock& clock = HostClock::shared(), QObject* parent = nullptr);

    // Put on screen (again): fully visible from now.
    void insert();
    // Taken off the screen.
    void remove();
    bool isInserted() const { return isInserted_; }
    // 1 while fully visible, easing to 0 over the fade, 0 after it (and while not inserted).
    double opacity() const;

    void paint(QPainter& painter, const QSizeF& size) const;

Q_SIGNALS:
    // The opacity moved: repaint.
    void changed();

private:
    void animate();

    const Clock& clock_;
    QTimer frameTimer_;
    bool isInserted_ = false;
    double insertedAt_ = 0;
};
