#pragma once

#include "settings-ui/ShaderTabServices.h"

#include <QGroupBox>

class ISFShaderManager;
class ShaderFolderButtons;
class ShaderListView;

// The "ISF Shaders" card of the Shaders tab: the library's shaders with their type, categories
// and compile status, and import, rescan and show-folder. Import takes the chosen files whose
// extension is an ISF one (others are skipped) and writes each failure to standard output.
class ISFShadersBox : public QGroupBox {
    Q_OBJECT
public:
    ISFShadersBox(ISFShaderManager& manager, ShaderTabServices services, QWidget* parent = nullptr);

    ShaderListView* list() const { return list_; }
    ShaderFolderButtons* buttons() const { return buttons_; }

private:
    void showShaders();
    void importChosenFiles();

    ISFShaderManager& manager_;
    ShaderTabServices services_;
    ShaderListView* list_;
    ShaderFolderButtons* buttons_;
};
