/*
 * Filters the whole application's events and picks out a few key presses meant for the editor. A
 * press has to pass every guard before its key is looked at; returning false lets it travel on,
 * returning true consumes it. The actions are queued on the event loop instead of being run inside
 * the filter.
 */
#include "song-editor/EditorKeyHandler.h"

#include "song-editor/model/SongEditorViewModel.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

EditorKeyHandler::EditorKeyHandler(SongEditorViewModel& model, QWidget& window, QObject* parent)
    : QObject(parent), model_(&model), window_(&window) {
    qApp->installEventFilter(this);
}

EditorKeyHandler::~EditorKeyHandler() {
    qApp->removeEventFilter(this);
}

bool EditorKeyHandler::isEditingText() const {
    const QWidget* focus = QApplication::focusWidget();
    // Spin boxes are tested as well as the text widgets, since the focus can rest on the spin box
    // itself. With no focus widget, every cast gives null and the result is false.
    return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus) ||
           qobject_cast<const QPlainTextEdit*>(focus) ||
           qobject_cast<const QAbstractSpinBox*>(focus);
}

bool EditorKeyHandler::eventFilter(QObject* watched, QEvent* event) {
    // Each key press reaches the filter once, on its way to the widget with the focus.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    if (!model_ || !window_ || QApplication::activeWindow() != window_ || isEditingText())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is tolerated, so keypad keys count too; Shift, Ctrl or another modifier lets
    // the press pass.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    if (model_->selectedTab() != SongDetailTab::choreography)
        return false;
    QPointer<SongEditorViewModel> model = model_;
    switch (key->key()) {
    case Qt::Key_Space:
        // The model is the timer's context, so the action is dropped if the model is destroyed
        // first.
        QTimer::singleShot(0, model, [model] {
            if (model->transport().isPlaying())
                model->transport().stopPreview();
            else
                model->transport().startPreview();
        });
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // With nothing selected the key isn't consumed, and other handlers can still use it.
        if (!model_->selection().selectedEventID())
            return false;
        QTimer::singleShot(0, model, [model] { model->editing().deleteSelectedEvent(); });
        return true;
    default:
        return false;
    }
}
