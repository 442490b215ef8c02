#pragma once

#include "effects-ui/HoverCard.h"

#include <QColor>

class QLabel;
class QLineEdit;
class QToolButton;

// One note-to-preset mapping of the MIDI effect manager: the note in a field of its own, an
// arrow, the preset's name, a dot while the preset plays, and a remove button. It knows nothing
// of the engine: it reports a changed note and a removal, and the manager decides.
class MappingRowView : public HoverCard {
    Q_OBJECT

public:
    MappingRowView(int note, const QColor& tint, QWidget* parent = nullptr);

    // What the row shows. A new note does not change the field's text: the field keeps what
    // was typed until a commit fails.
    void showMapping(int note, const QString& label, bool isActive);

    QLineEdit* noteField() const { return noteField_; }
    QLabel* label() const { return label_; }
    QWidget* activeDot() const { return dot_; }
    QToolButton* removeButton() const { return remove_; }

Q_SIGNALS:
    void noteChangeRequested(int note);
    void deleteRequested();

protected:
    CardLook look() const override;
    void hoverChanged() override;

private:
    void commit();

    int note_;
    bool isActive_ = false;
    QColor tint_;
    QLabel* noteLabel_;
    QLineEdit* noteField_;
    QLabel* label_;
    QWidget* dot_;
    QToolButton* remove_;
};
