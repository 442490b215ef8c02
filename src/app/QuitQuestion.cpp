/*
 * Works out the wording and the buttons of the quit question from two flags, without showing
 * anything itself. The constructor reduces the flags to one kind; text(), answers() and
 * defaultAnswer() choose by that kind alone, while detail() also looks at the live flag. For the
 * kind none, text(), detail() and answers() come back empty, so kind() is to be checked before
 * asking.
 */
#include "app/QuitQuestion.h"

#include "platform/AppIdentity.h"

// Unsaved changes come before a live output: with both flags true the kind is saveSetlist, and
// only detail() still mentions the output.
QuitQuestion::QuitQuestion(bool hasUnsavedSetlist, bool isOutputLive)
    : kind_(hasUnsavedSetlist ? Kind::saveSetlist
            : isOutputLive    ? Kind::endLiveOutput
                              : Kind::none),
      isOutputLive_(isOutputLive) {}

QString QuitQuestion::title() const {
    return QStringLiteral("Quit %1").arg(appDisplayName());
}

QString QuitQuestion::text() const {
    switch (kind_) {
    case Kind::saveSetlist:
        return QStringLiteral("Do you want to save the changes to the setlist before quitting?");
    case Kind::endLiveOutput:
        return QStringLiteral("The output is live. Quit %1 anyway?").arg(appDisplayName());
    case Kind::none:
        break;
    }
    return {};
}

QString QuitQuestion::detail() const {
    if (kind_ == Kind::none)
        return {};
    const QString lost = kind_ == Kind::saveSetlist
                             ? QStringLiteral("Your changes are lost if you don't save them.")
                             : QString();
    const QString dark = isOutputLive_ ? QStringLiteral("The live output goes dark.") : QString();
    // When one sentence is empty, join() leaves a space at the start or the end, which trimmed()
    // takes off.
    return QStringList{lost, dark}.join(QLatin1Char(' ')).trimmed();
}

QList<QuitQuestion::Answer> QuitQuestion::answers() const {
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

QuitQuestion::Answer QuitQuestion::defaultAnswer() const {
    return kind_ == Kind::saveSetlist ? Answer::save : Answer::cancel;
}

QString QuitQuestion::buttonText(Answer answer) {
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
