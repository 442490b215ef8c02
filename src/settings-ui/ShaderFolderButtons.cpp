/*
 * Builds one row of three buttons and connects none of them: the owner reaches them through the
 * accessors and decides what a click does.
 */
#include "settings-ui/ShaderFolderButtons.h"

#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"

#include <QHBoxLayout>
#include <QPushButton>

ShaderFolderButtons::ShaderFolderButtons(const QString& importText, QWidget* parent)
    : QWidget(parent), import_(new QPushButton(importText)),
      rescan_(new QPushButton(QStringLiteral("Rescan"))),
      showFolder_(new QPushButton(QStringLiteral("Show in Folder"))) {
    import_->setDefault(true);
    QPalette accent = import_->palette();
    // Recolours a copy of the palette and sets it back, so the button's other colour roles stay as
    // they were.
    accent.setColor(QPalette::Button, StageStyle::accent);
    import_->setPalette(accent);
    SymbolIcon::apply(*rescan_, QStringLiteral("arrow.clockwise"));
    SymbolIcon::apply(*showFolder_, QStringLiteral("folder"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(import_);
    row->addWidget(rescan_);
    // The stretch takes up the spare width and pushes the last button to the far end.
    row->addStretch();
    row->addWidget(showFolder_);
}
