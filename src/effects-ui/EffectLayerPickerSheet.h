#pragma once

#include <QDialog>
#include <QList>

class QPushButton;

// The sheet that lists all 26 built-in effects by category, to add one as a layer of a preset.
// Choosing an effect reports its ID; "Cancel" closes the sheet without a choice.
class EffectLayerPickerSheet : public QDialog {
    Q_OBJECT

public:
    explicit EffectLayerPickerSheet(QWidget* parent = nullptr);

    // The effect buttons, in the order shown; each holds its effect ID in "effectID".
    const QList<QPushButton*>& effectButtons() const { return effectButtons_; }
    QPushButton* cancelButton() const { return cancel_; }

Q_SIGNALS:
    void effectChosen(const QString& effectID);

private:
    QList<QPushButton*> effectButtons_;
    QPushButton* cancel_;
};
