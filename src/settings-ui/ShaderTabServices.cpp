/*
 * Fills the struct with functions backed by a message box and the desktop's URL handler; the
 * dialogs are kept by reference and must outlive it.
 */
#include "settings-ui/ShaderTabServices.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>

ShaderTabServices ShaderTabServices::desktop(FileDialogs& fileDialogs, QWidget* window) {
    // Turns null when the window is destroyed, so the stored function never holds a dangling
    // parent.
    QPointer<QWidget> parent(window);
    return {fileDialogs,
            [parent](const QString& fileName) {
                // Any answer but Yes, closing the box included, keeps the library's file.
                return QMessageBox::question(
                           parent, QStringLiteral("Replace Shader"),
                           QStringLiteral("A different file named \"%1\" is already in the "
                                          "library. Replace it?")
                               .arg(fileName)) == QMessageBox::Yes;
            },
            [](const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }};
}
