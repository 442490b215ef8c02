#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// A MIDI note to type or step: a narrow field that takes what was typed on Return or when it
// loses the focus (a whole number, brought within 0…127; any other text brings the note back),
// and a stepper beside it that moves the note by one within 0…127. It shows the note it is given
// and reports the note chosen; the owner stores it and gives it back.
class MidiNoteField : public QWidget {
    Q_OBJECT

public:
    explicit MidiNoteField(QWidget* parent = nullptr);

    int note() const { return note_; }
    void setNote(int note);

    QLineEdit* field() const { return field_; }
    QToolButton* stepUpButton() const { return stepUp_; }
    QToolButton* stepDownButton() const { return stepDown_; }

Q_SIGNALS:
    void noteChosen(int note);

private:
    void commitTypedText();
    void step(int delta);

    QLineEdit* field_;
    QToolButton* stepUp_;
    QToolButton* stepDown_;
    int note_ = 0;
};
