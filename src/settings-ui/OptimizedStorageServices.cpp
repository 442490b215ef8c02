/*
 * Supplies the desktop's versions of the storage services: the given file dialogs, a question
 * before clearing, and a way to open a folder.
 */
#include "settings-ui/OptimizedStorageServices.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

OptimizedStorageServices OptimizedStorageServices::desktop(FileDialogs& fileDialogs,
                                                           QWidget* window) {
    // The question may be asked long after this call. The guarded pointer turns null if the window
    // is destroyed, and the box then opens without a parent.
    QPointer<QWidget> parent(window);
    return {fileDialogs,
            [parent] {
                QMessageBox box(QMessageBox::Warning, QObject::tr("Clear Optimized Videos?"),
                                QObject::tr("This will remove all transcoded HEVC copies. "
                                            "Original videos are not affected. Videos will be "
                                            "re-transcoded on next import if optimization is "
                                            "enabled."),
                                QMessageBox::NoButton, parent);
                box.addButton(QMessageBox::Cancel);
                QPushButton* clear =
                    box.addButton(QObject::tr("Clear All"), QMessageBox::DestructiveRole);
                box.exec();
                // Only a click on the added button counts as consent; Cancel or closing the box
                // gives false.
                return box.clickedButton() == clear;
            },
            [](const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }};
}
