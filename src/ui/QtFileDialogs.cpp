/*
 * Each chooser builds a QFileDialog on the stack over the window the host names at that moment,
 * sets it up and hands it to a helper that runs it and turns the result into URLs. The call blocks
 * in a nested event loop until the dialog closes; cancelling gives an empty list or no value.
 */
#include "ui/QtFileDialogs.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace {

// Runs the dialog and gives the chosen URLs, none when cancelled.
QList<QUrl> runForAll(QFileDialog& dialog) {
    // Set last, just before the dialog runs, so that it also holds for chooseFolder(), whose
    // setOptions() replaces the options as a whole.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedUrls();
}

// Runs the dialog and gives its one chosen URL, or none when cancelled.
std::optional<QUrl> run(QFileDialog& dialog) {
    const QList<QUrl> chosen = runForAll(dialog);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.first();
}

// The extension of a filter such as "JSON (*.json)".
QString suffixOf(const QString& nameFilter) {
    const qsizetype star = nameFilter.indexOf(QLatin1String("*."));
    if (star < 0)
        return {};
    const qsizetype end = nameFilter.indexOf(QRegularExpression(QStringLiteral("[ );]")), star);
    // For "Images (*.png *.jpg)" star is 8 and end is 13, so 3 characters from index 10 give
    // "png". Without an end mark, -1 takes the rest of the string.
    return nameFilter.mid(star + 2, end < 0 ? -1 : end - star - 2);
}

} // namespace

std::optional<QUrl> QtFileDialogs::chooseFileToSave(const QString& proposedName,
                                                    const QStringList& nameFilters) {
    QFileDialog dialog(host_.window());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(nameFilters);
    // The dialog appends this suffix to a name typed without an extension; it comes from the first
    // filter.
    if (!nameFilters.isEmpty())
        dialog.setDefaultSuffix(suffixOf(nameFilters.first()));
    dialog.selectFile(proposedName);
    return run(dialog);
}

std::optional<QUrl> QtFileDialogs::chooseFileToOpen(const QStringList& nameFilters) {
    QFileDialog dialog(host_.window());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(nameFilters);
    return run(dialog);
}

QList<QUrl> QtFileDialogs::chooseFilesToOpen(const QStringList& nameFilters) {
    QFileDialog dialog(host_.window());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(nameFilters);
    return runForAll(dialog);
}

std::optional<QUrl> QtFileDialogs::chooseFolder(const QString& message, const QString& prompt) {
    QFileDialog dialog(host_.window(), message);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    // With ReadOnly the dialog does not let folders be created, renamed or deleted.
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
    dialog.setLabelText(QFileDialog::Accept, prompt);
    return run(dialog);
}
