#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class SongEditorViewModel;

// Space and the delete keys of the song editor: while the editor's window is the active window
// and on the Choreography tab, Space starts or stops the preview and Delete or Backspace
// deletes the selected event. Keys typed into a text field pass on, as do keys pressed in any
// other window. The actions run in a later turn of the event loop, reading the model as it is
// then. Installed on the application while the editor is open.
class EditorKeyHandler : public QObject {
    Q_OBJECT

public:
    EditorKeyHandler(SongEditorViewModel& model, QWidget& window, QObject* parent = nullptr);
    ~EditorKeyHandler() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isEditingText() const;

    QPointer<SongEditorViewModel> model_;
    QPointer<QWidget> window_;
};
