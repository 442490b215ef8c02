#pragma once

#include <QObject>

class QKeyEvent;

// Keeps the bare-key shortcuts (Escape and "t", without modifiers) from firing while the
// performer types in a text field or while a dialog is open: there the key goes to the field or
// the dialog (Escape cancels it) and no menu command runs. Installed once on the application.
class BareKeyShortcutGuard : public QObject {
    Q_OBJECT

public:
    explicit BareKeyShortcutGuard(QObject* parent = nullptr);

    static bool isBareKey(const QKeyEvent& event);
    // A text field has the focus, or a dialog is open.
    static bool isTextOrDialogFocused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
