/*
 * Decides whether the application may end, asking in a modal box when something would be lost.
 * requestQuit() describes the situation to a QuitQuestion; ask() turns that question into buttons
 * and the clicked button back into an answer. The answer either returns early, which leaves the
 * program running, or leads on to QCoreApplication::quit().
 */
#include "app/QuitConfirmation.h"

#include "app/QuitQuestion.h"
#include "output-ui/OutputWindowManager.h"
#include "playback/VideoPlayerModel.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <map>

namespace {

QuitQuestion::Answer ask(const QuitQuestion& question) {
    QMessageBox box(QMessageBox::Warning, question.title(), question.text(), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setInformativeText(question.detail());
    // Remembers which answer each button stands for, since the box reports only the button that
    // was clicked.
    std::map<QAbstractButton*, QuitQuestion::Answer> answers;
    for (const QuitQuestion::Answer answer : question.answers()) {
        const auto role = answer == QuitQuestion::Answer::cancel     ? QMessageBox::RejectRole
                          : answer == QuitQuestion::Answer::dontSave ? QMessageBox::DestructiveRole
                                                                     : QMessageBox::AcceptRole;
        QPushButton* button = box.addButton(QuitQuestion::buttonText(answer), role);
        answers[button] = answer;
        if (answer == question.defaultAnswer())
            box.setDefaultButton(button);
        if (answer == QuitQuestion::Answer::cancel)
            box.setEscapeButton(button);
    }
    box.exec();
    const auto chosen = answers.find(box.clickedButton());
    // If none of the offered buttons was clicked, the lookup fails and counts as cancel, so an
    // unclear outcome leaves the program running.
    return chosen == answers.end() ? QuitQuestion::Answer::cancel : chosen->second;
}

} // namespace

QuitConfirmation::QuitConfirmation(VideoPlayerModel& videoModel, OutputWindowManager& windowManager,
                                   QAction& saveProject, QObject* parent)
    : QObject(parent), videoModel_(videoModel), windowManager_(windowManager),
      saveProject_(saveProject) {}

void QuitConfirmation::requestQuit() {
    const QuitQuestion question(videoModel_.project().hasUnsavedChanges(),
                                windowManager_.isOutputVisible());
    if (question.kind() != QuitQuestion::Kind::none) {
        switch (ask(question)) {
        case QuitQuestion::Answer::cancel:
            return;
        case QuitQuestion::Answer::save:
            saveProject_.trigger();
            // trigger() reports no result, so the project itself is asked whether the save
            // happened. Changes that are still unsaved end the quit here, before anything is lost.
            if (videoModel_.project().hasUnsavedChanges())
                return;
            break;
        case QuitQuestion::Answer::dontSave:
        case QuitQuestion::Answer::quit:
            break;
        }
    }
    QCoreApplication::quit();
}
