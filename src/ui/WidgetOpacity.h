#pragma once

#include "ui/StageStyle.h"

#include <QObject>
#include <QPropertyAnimation>

class QGraphicsOpacityEffect;
class QWidget;

// A widget drawn at an opacity of its own (through an opacity effect it installs), set at once
// or eased to a new value with one of the kit's animations; a widget not on screen takes the new
// value at once. A new value stops an easing that still runs. Fully opaque, the effect draws the
// widget as it is. Main thread.
class WidgetOpacity : public QObject {
    Q_OBJECT

public:
    WidgetOpacity(QWidget& widget, double opacity);

    // As drawn now (in between while easing).
    double opacity() const;
    // Where it is or is going.
    double target() const { return target_; }
    void setOpacity(double opacity);
    void animateTo(double opacity, const StageStyle::Animation& animation);

private:
    QWidget& widget_;
    QGraphicsOpacityEffect* effect_;
    QPropertyAnimation animation_;
    double target_;
};
