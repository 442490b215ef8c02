#pragma once

#include <QList>
#include <QObject>
#include <QPersistentModelIndex>

class QVariantAnimation;

// How far each badge of the setlist (a State or Mode cell) is into its hovered look: 0 at rest,
// 1 under the pointer. The pointer coming to a badge or leaving it eases that badge over the
// kit's quick animation, from wherever it stands. Main thread.
class BadgeHover : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The badge under the pointer now; an invalid index for none.
    void setHovered(const QModelIndex& index);
    QModelIndex hovered() const { return hovered_; }
    // 0 at rest, 1 hovered, in between while it eases.
    double progress(const QModelIndex& index) const;

Q_SIGNALS:
    // The badge's look changed: at each step of its easing.
    void progressed(const QModelIndex& index);

private:
    struct Easing {
        QPersistentModelIndex index;
        QVariantAnimation* animation;
    };

    void easeTo(const QPersistentModelIndex& index, double target);

    QPersistentModelIndex hovered_;
    QList<Easing> easings_; // the badges that are hovered or on their way back
};
