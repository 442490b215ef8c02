#pragma once

#include <QList>
#include <QString>

// What a command asks before the performer's work is lost. Quitting loses a setlist that was not
// saved, and takes a live output off the stage; a command that puts another setlist in place of
// the setlist (Load Project, the toolbar's Load Setlist, Import Bundle) loses it too. Either is
// asked about first. (A quit signal, SIGTERM or SIGINT, asks nothing.)
class ConfirmationQuestion {
public:
    enum class Kind {
        none,          // nothing to lose: go on at once
        saveSetlist,   // "Save" / "Don't Save" / "Cancel"
        endLiveOutput, // "Quit" / "Cancel"
    };
    enum class Answer { save, dontSave, quit, cancel };

    static ConfirmationQuestion beforeQuitting(bool hasUnsavedSetlist, bool isOutputLive);
    // `command` is the name of the command about to replace the setlist, the question's title.
    static ConfirmationQuestion beforeReplacingSetlist(bool hasUnsavedSetlist,
                                                       const QString& command);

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
    ConfirmationQuestion(Kind kind, bool isOutputLive, const QString& command);

    Kind kind_;
    bool isOutputLive_;
    // The command that replaces the setlist; empty before quitting.
    QString command_;
};
