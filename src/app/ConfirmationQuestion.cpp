/*
 * Chooses which question a command must ask and supplies its wording, buttons and default answer.
 * The two factories fix the kind, the live flag and the command's name; the other methods derive
 * everything from those three. It shows no dialog and carries out no answer: both are left to the
 * caller.
 */
#include "app/ConfirmationQuestion.h"

#include "platform/AppIdentity.h"

ConfirmationQuestion::ConfirmationQuestion(Kind kind, bool isOutputLive, const QString& command)
    : kind_(kind), isOutputLive_(isOutputLive), command_(command) {}

ConfirmationQuestion ConfirmationQuestion::beforeQuitting(bool hasUnsavedSetlist,
                                                          bool isOutputLive) {
    // An unsaved setlist comes before a live output, so at most one question is asked. The live
    // flag is kept either way: with both true the kind is saveSetlist and detail() still warns
    // about the output.
    return {hasUnsavedSetlist ? Kind::saveSetlist
            : isOutputLive    ? Kind::endLiveOutput
                              : Kind::none,
            isOutputLive, QString()};
}

ConfirmationQuestion ConfirmationQuestion::beforeReplacingSetlist(bool hasUnsavedSetlist,
                                                                  const QString& command) {
    // The flag is false here, so detail() speaks only of the lost changes.
    return {hasUnsavedSetlist ? Kind::saveSetlist : Kind::none, false, command};
}

QString ConfirmationQuestion::title() const {
    // An empty command stands for quitting, here and in text(), so a replacing command must pass a
    // name that is not empty.
    return command_.isEmpty() ? QStringLiteral("Quit %1").arg(appDisplayName()) : command_;
}

QString ConfirmationQuestion::text() const {
    switch (kind_) {
    case Kind::saveSetlist:
        return command_.isEmpty()
                   ? QStringLiteral("Do you want to save the changes to the setlist before "
                                    "quitting?")
                   : QStringLiteral("Do you want to save the changes to the setlist before it "
                                    "is replaced?");
    case Kind::endLiveOutput:
        return QStringLiteral("The output is live. Quit %1 anyway?").arg(appDisplayName());
    case Kind::none:
        break;
    }
    return {};
}

QString ConfirmationQuestion::detail() const {
    if (kind_ == Kind::none)
        return {};
    const QString lost = kind_ == Kind::saveSetlist
                             ? QStringLiteral("Your changes are lost if you don't save them.")
                             : QString();
    const QString dark = isOutputLive_ ? QStringLiteral("The live output goes dark.") : QString();
    // Either part may be empty: for a live output alone the join gives a leading space, which
    // trimmed() removes; with both parts the space separates the sentences.
    return QStringList{lost, dark}.join(QLatin1Char(' ')).trimmed();
}

QList<ConfirmationQuestion::Answer> ConfirmationQuestion::answers() const {
    switch (kind_) {
    case Kind::saveSetlist:
        return {Answer::save, Answer::dontSave, Answer::cancel};
    case Kind::endLiveOutput:
        return {Answer::quit, Answer::cancel};
    case Kind::none:
        break;
    }
    return {};
}

ConfirmationQuestion::Answer ConfirmationQuestion::defaultAnswer() const {
    // Kind::none also gives cancel, though answers() is empty then, so check kind() before using
    // this.
    return kind_ == Kind::saveSetlist ? Answer::save : Answer::cancel;
}

QString ConfirmationQuestion::buttonText(Answer answer) {
    switch (answer) {
    case Answer::save:
        return QStringLiteral("Save");
    case Answer::dontSave:
        return QStringLiteral("Don't Save");
    case Answer::quit:
        return QStringLiteral("Quit");
    case Answer::cancel:
        return QStringLiteral("Cancel");
    }
    return {};
}
