#pragma once

#include "ui/StageStyle.h"

#include <QObject>
#include <QPointer>
#include <QVariantAnimation>

class QGraphicsOpacityEffect;
class QWidget;

// Shows and hides a widget smoothly: it fades in or out over one of the kit's animations and,
// when it grows, its height opens from nothing or closes to nothing with the fade, so that what
// lies below it moves along. At the end of a hide the widget is hidden; a widget whose parent is
// not on screen is shown or hidden at once. A new change takes over from where a running one is.
// Main thread.
class WidgetReveal : public QObject {
    Q_OBJECT

public:
    enum class Motion { fade, fadeAndGrow };

    WidgetReveal(QWidget& widget, Motion motion, bool isShown);

    // Where it is or is going.
    bool isShown() const { return isShown_; }
    void setShown(bool isShown, const StageStyle::Animation& animation);
    // How far in it is drawn now: 0 hidden, 1 fully shown.
    double shownFraction() const { return fraction_; }
    const QVariantAnimation& transition() const { return transition_; }

Q_SIGNALS:
    // A hide came to its end: the widget is hidden now.
    void hidden();

private:
    void draw(double fraction);
    void settle();

    QWidget& widget_;
    Motion motion_;
    bool isShown_;
    double fraction_;
    QPointer<QGraphicsOpacityEffect> effect_;
    QVariantAnimation transition_;
};
