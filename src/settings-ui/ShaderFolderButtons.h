#pragma once

#include <QWidget>

class QPushButton;

// The button row under a shader list: the accent import button, "Rescan" and, at the far end,
// "Show in Folder", which opens the folder in the desktop's file manager.
class ShaderFolderButtons : public QWidget {
    Q_OBJECT
public:
    explicit ShaderFolderButtons(const QString& importText, QWidget* parent = nullptr);

    QPushButton* importButton() const { return import_; }
    QPushButton* rescanButton() const { return rescan_; }
    QPushButton* showFolderButton() const { return showFolder_; }

private:
    QPushButton* import_;
    QPushButton* rescan_;
    QPushButton* showFolder_;
};
