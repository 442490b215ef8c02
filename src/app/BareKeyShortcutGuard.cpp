#include "app/BareKeyShortcutGuard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool isTextField(const QWidget* widget) {
    if (!widget)
        return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QKeySequenceEdit*>(widget);
}

} // namespace

BareKeyShortcutGuard::BareKeyShortcutGuard(QObject* parent) : QObject(parent) {}

bool BareKeyShortcutGuard::isBareKey(const QKeyEvent& event) {
    const auto modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::NoModifier &&
           (event.key() == Qt::Key_Escape || event.key() == Qt::Key_T);
}

bool BareKeyShortcutGuard::isTextOrDialogFocused() {
    if (QApplication::activeModalWidget() || qobject_cast<QDialog*>(QApplication::activeWindow()))
        return true;
    // A text field inside a spin box or combo box has the focus itself: ask its owners too.
    for (const QWidget* widget = QApplication::focusWidget(); widget && !widget->isWindow();
         widget = widget->parentWidget())
        if (isTextField(widget))
            return true;
    return false;
}

// Accepting the shortcut-override query hands the key to the focused widget as an ordinary key
// press instead of to the shortcut.
bool BareKeyShortcutGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && isBareKey(*static_cast<QKeyEvent*>(event)) &&
        isTextOrDialogFocused()) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
