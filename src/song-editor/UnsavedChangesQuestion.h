#pragma once

#include <QString>

class QWidget;

// Asks what to do with a song editor's unsaved changes before the editor closes or another
// song's editor opens. Tests answer it themselves.
class UnsavedChangesQuestion {
public:
    enum class Answer { save, discard, cancel };

    virtual ~UnsavedChangesQuestion() = default;
    virtual Answer ask(QWidget* window, const QString& songName) = 0;
};

// The question as a modal message box over the editor window.
class UnsavedChangesMessageBox final : public UnsavedChangesQuestion {
public:
    Answer ask(QWidget* window, const QString& songName) override;
};
