#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

// "Confirm Blackout": asked before a blackout cuts the output to black, unless the performer
// chose "Don't ask again". Escape is "Cancel", Return is "Blackout". A new sheet is made for
// each request, so the toggle is off whenever it opens.
class BlackoutConfirmSheet : public QDialog {
    Q_OBJECT

public:
    explicit BlackoutConfirmSheet(QWidget* parent = nullptr);

    bool isDontAskAgainChecked() const;
    QCheckBox* dontAskAgain() const { return dontAskAgain_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* blackoutButton() const { return blackout_; }

Q_SIGNALS:
    // "Blackout" was chosen; the toggle's state at that moment.
    void blackoutConfirmed(bool dontAskAgain);

private:
    QCheckBox* dontAskAgain_;
    QPushButton* cancel_;
    QPushButton* blackout_;
};
