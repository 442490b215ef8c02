#pragma once

#include "settings-ui/ShaderTabServices.h"

#include <QWidget>

class CustomShaderManager;
class QLabel;
class QMessageBox;
class ShaderFolderButtons;
class ShaderListView;

// The custom generators part of the Shaders tab: the "Custom Generators" card (a compiling line
// while a rescan runs, else the kernels with their compile status; import, rescan, show folder)
// and the "Writing Custom Shaders" card that shows how a kernel is written. Import failures are
// told together in one "Import Error" box.
class GeneratorsSettingsTab : public QWidget {
    Q_OBJECT
public:
    GeneratorsSettingsTab(CustomShaderManager& manager, ShaderTabServices services,
                          QWidget* parent = nullptr);

    static const QString sampleKernel;

    ShaderListView* list() const { return list_; }
    QWidget* compilingLine() const { return compiling_; }
    ShaderFolderButtons* buttons() const { return buttons_; }
    // The open "Import Error" box, if any.
    QMessageBox* importErrorBox() const { return importError_; }

private:
    void showGenerators();
    void importChosenFiles();

    CustomShaderManager& manager_;
    ShaderTabServices services_;
    QWidget* compiling_;
    ShaderListView* list_;
    ShaderFolderButtons* buttons_;
    QMessageBox* importError_ = nullptr;
};
