/*
 * Stacks the ISF box, the custom generators and an information note in one scrolling column. Both
 * boxes are given the same services, so their dialogs and questions come from one source; the tab
 * itself handles no import.
 */
#include "settings-ui/ShadersSettingsTab.h"

#include "settings-ui/GeneratorsSettingsTab.h"
#include "settings-ui/ISFShadersBox.h"
#include "ui/StageCallout.h"

#include <QVBoxLayout>

ShadersSettingsTab::ShadersSettingsTab(CustomShaderManager& customShaderManager,
                                       ISFShaderManager& isfShaderManager,
                                       ShaderTabServices services, QWidget* parent)
    : QScrollArea(parent), isfBox_(new ISFShadersBox(isfShaderManager, services)),
      generators_(new GeneratorsSettingsTab(customShaderManager, services)) {
    setWidgetResizable(true);
    // A scroll bar that is always there keeps the column's width the same when a list grows past
    // the visible height.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addWidget(isfBox_);
    column->addWidget(generators_);
    column->addWidget(new StageCallout(
        StageCallout::Kind::info,
        QStringLiteral("ISF (Interactive Shader Format) shaders are GLSL-based generators "
                       "compatible with other VJ software that reads ISF. Free shaders to "
                       "download are collected at editor.isf.video.")));
    column->addStretch();
    // The content is handed over last, because a scroll area expects its widget to have its layout
    // by then; it also takes ownership of it.
    setWidget(content);
}
