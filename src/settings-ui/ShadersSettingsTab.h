#pragma once

#include "settings-ui/ShaderTabServices.h"

#include <QScrollArea>

class CustomShaderManager;
class GeneratorsSettingsTab;
class ISFShaderManager;
class ISFShadersBox;

// The content of the settings window's "Shaders" tab, in a scroll area: the ISF shader library,
// the custom generators and a note on where ISF shaders come from.
class ShadersSettingsTab : public QScrollArea {
    Q_OBJECT
public:
    ShadersSettingsTab(CustomShaderManager& customShaderManager, ISFShaderManager& isfShaderManager,
                       ShaderTabServices services, QWidget* parent = nullptr);

    ISFShadersBox* isfBox() const { return isfBox_; }
    GeneratorsSettingsTab* generators() const { return generators_; }

private:
    ISFShadersBox* isfBox_;
    GeneratorsSettingsTab* generators_;
};
