#pragma once

#include "effects-ui/HoverCard.h"

#include <QColor>

class QLabel;
class QToolButton;

// The small card of one MIDI effect preset: its name, four buttons (test it, learn a note for
// it, edit it, delete it) and the "MAPPED" and "ACTIVE" badges. It performs nothing itself:
// each button reports its request, and the host decides.
class MappingChipView : public HoverCard {
    Q_OBJECT

public:
    MappingChipView(const QColor& tint, QWidget* parent = nullptr);

    void showPreset(const QString& title, bool isMapped, bool isActive);

    QLabel* title() const { return title_; }
    QToolButton* learnButton() const { return learn_; }
    QToolButton* editButton() const { return edit_; }
    QToolButton* deleteButton() const { return delete_; }
    QLabel* mappedBadge() const { return mapped_; }

Q_SIGNALS:
    void testRequested();
    void midiLearnRequested();
    void editRequested();
    void deleteRequested();

protected:
    CardLook look() const override;

private:
    QToolButton* button(const QString& symbol, const QString& toolTip);

    QColor tint_;
    bool isMapped_ = false;
    bool isActive_ = false;
    QLabel* title_;
    QToolButton* test_;
    QToolButton* learn_;
    QToolButton* edit_;
    QToolButton* delete_;
    QLabel* mapped_;
    QLabel* active_;
};
