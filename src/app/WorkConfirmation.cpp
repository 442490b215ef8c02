/*
 * Turns the state of the project and the output into a question, puts it to the user and reduces
 * the answer to go on or stop. Both public methods build a ConfirmationQuestion and pass it to
 * mayGoOn, which calls ask only when there is something to ask. The calls block until the box is
 * answered.
 */
#include "app/WorkConfirmation.h"

#include "app/ConfirmationQuestion.h"
#include "output-ui/OutputWindowManager.h"
#include "playback/VideoPlayerModel.h"

#include <QAction>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include <map>

namespace {

using Answer = ConfirmationQuestion::Answer;

Answer ask(const ConfirmationQuestion& question, QWidget* window) {
    QMessageBox box(QMessageBox::Warning, question.title(), question.text(), QMessageBox::NoButton,
                    window);
    box.setInformativeText(question.detail());
    std::map<QAbstractButton*, Answer> answers;
    for (const Answer answer : question.answers()) {
        const auto role = answer == Answer::cancel     ? QMessageBox::RejectRole
                          : answer == Answer::dontSave ? QMessageBox::DestructiveRole
                                                       : QMessageBox::AcceptRole;
        QPushButton* button = box.addButton(ConfirmationQuestion::buttonText(answer), role);
        answers[button] = answer;
        if (answer == question.defaultAnswer())
            box.setDefaultButton(button);
        if (answer == Answer::cancel)
            box.setEscapeButton(button);
    }
    box.exec();
    // A box closed without one of its buttons has no entry in the map and counts as cancel, so
    // nothing is lost by dismissing it.
    const auto chosen = answers.find(box.clickedButton());
    return chosen == answers.end() ? Answer::cancel : chosen->second;
}

} // namespace

WorkConfirmation::WorkConfirmation(VideoPlayerModel& videoModel, OutputWindowManager& windowManager,
                                   QAction& saveProject, DialogHost host, QObject* parent)
    : QObject(parent), videoModel_(videoModel), windowManager_(windowManager),
      saveProject_(saveProject), host_(std::move(host)) {}

void WorkConfirmation::requestQuit() {
    if (mayGoOn(ConfirmationQuestion::beforeQuitting(videoModel_.project().hasUnsavedChanges(),
                                                     windowManager_.isOutputVisible())))
        QCoreApplication::quit();
}

bool WorkConfirmation::mayReplaceSetlist(const QString& command) {
    return mayGoOn(ConfirmationQuestion::beforeReplacingSetlist(
        videoModel_.project().hasUnsavedChanges(), command));
}

bool WorkConfirmation::mayGoOn(const ConfirmationQuestion& question) {
    if (question.kind() == ConfirmationQuestion::Kind::none)
        return true;
    switch (ask(question, host_.window())) {
    case Answer::cancel:
        return false;
    case Answer::save:
        saveProject_.trigger();
        // The action reports no result, so the project's unsaved flag, read again after the
        // trigger, decides. This relies on the save being finished when trigger() returns.
        return !videoModel_.project().hasUnsavedChanges();
    case Answer::dontSave:
    case Answer::quit:
        break;
    }
    return true;
}
