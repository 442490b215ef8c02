#pragma once

#include "platform/FileDialogs.h"

#include <deque>

// File dialogs that answer from a script, for driving the commands that ask for files without a
// window. Each question takes the next answer (none = the user cancels) and is recorded; a
// question for several files takes the next list of `fileListAnswers` (empty = cancelled).
class ScriptedFileDialogs final : public FileDialogs {
public:
    struct Question {
        QString kind; // "save", "open" or "folder"
        QString proposedName;
        QStringList nameFilters;
        QString message;
        QString prompt;
    };

    std::deque<std::optional<QUrl>> answers;
    std::deque<QList<QUrl>> fileListAnswers;
    QList<Question> questions;

    std::optional<QUrl> chooseFileToSave(const QString& proposedName,
                                         const QStringList& nameFilters) override {
        questions.append({QStringLiteral("save"), proposedName, nameFilters, {}, {}});
        return nextAnswer();
    }
    std::optional<QUrl> chooseFileToOpen(const QStringList& nameFilters) override {
        questions.append({QStringLiteral("open"), {}, nameFilters, {}, {}});
        return nextAnswer();
    }
    QList<QUrl> chooseFilesToOpen(const QStringList& nameFilters) override {
        questions.append({QStringLiteral("open files"), {}, nameFilters, {}, {}});
        if (fileListAnswers.empty())
            return {};
        QList<QUrl> answer = fileListAnswers.front();
        fileListAnswers.pop_front();
        return answer;
    }
    std::optional<QUrl> chooseFolder(const QString& message, const QString& prompt) override {
        questions.append({QStringLiteral("folder"), {}, {}, message, prompt});
        return nextAnswer();
    }

private:
    std::optional<QUrl> nextAnswer() {
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
