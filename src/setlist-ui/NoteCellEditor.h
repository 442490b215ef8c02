#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// The field in which a note of the setlist is typed: a narrow right-aligned stage field, outlined
// in red with the refusal in a short line under it while its text is refused, and with the orange
// warning triangle at its leading edge while the note collides with another (the sentence is the
// triangle's help text). Return and leaving the field are reported, not acted on; the setlist's
// cell delegate decides. Typing takes the refusal back.
class NoteCellEditor : public QWidget {
    Q_OBJECT

public:
    enum class Kind { note, stopNote };

    NoteCellEditor(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    QLineEdit* field() const { return field_; }
    QString text() const;
    void setText(const QString& text);
    // Shows the refusal; an empty text hides it.
    void setError(const QString& error);
    QString error() const;
    // Shows the warning triangle with the sentence; an empty text hides it.
    void setWarning(const QString& warning);
    QString warning() const;
    QLabel* warningSymbol() const { return warningSymbol_; }

Q_SIGNALS:
    void submitted();
    void focusLeft();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Kind kind_;
    QLineEdit* field_;
    QLabel* errorLine_;
    QLabel* warningSymbol_;
    QString baseStyle_; // the stage field's look, which the red outline is added to
};
