#pragma once

#include <QList>
#include <QString>

// What the Quit command asks before the program ends. Quitting loses a setlist that was not
// saved, and takes a live output off the stage: either is asked about first. (A quit signal,
// SIGTERM or SIGINT, asks nothing.)
class QuitQuestion {
public:
    enum class Kind {
        none,          // nothing to lose: quit at once
        saveSetlist,   // "Save" / "Don't Save" / "Cancel"
        endLiveOutput, // "Quit" / "Cancel"
    };
    enum class Answer { save, dontSave, quit, cancel };

    QuitQuestion(bool hasUnsavedSetlist, bool isOutputLive);

    Kind kind() const { return kind_; }
    QString title() const;
    QString text() const;
    QString detail() const;
    // The answers offered, in the order shown.
    QList<Answer> answers() const;
    // What Return chooses: saving, or, on a live stage, not quitting. Escape is Cancel.
    Answer defaultAnswer() const;
    static QString buttonText(Answer answer);

private:
    Kind kind_;
    bool isOutputLive_;
};
