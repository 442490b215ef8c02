#pragma once

#include <QScrollArea>

class QLabel;

// The "Shortcuts" tab: a reference card of the keyboard shortcuts, in three cards. Nothing in it
// can be clicked or changed.
class ShortcutsTab : public QScrollArea {
    Q_OBJECT

public:
    explicit ShortcutsTab(QWidget* parent = nullptr);

    // The key badges, in the order shown.
    QList<QLabel*> keyBadges() const { return badges_; }

private:
    QList<QLabel*> badges_;
};
