/*
 * Lists the ISF shaders of a manager and passes the user's import, rescan and remove requests to
 * it. The manager's shadersChanged signal leads to showShaders, which rebuilds the rows from the
 * manager's list, so the buttons never touch the rows themselves. Import filters the chosen files
 * by name before handing them on.
 */
#include "settings-ui/ISFShadersBox.h"

#include "platform/FileDialogs.h"
#include "settings-ui/ShaderFolderButtons.h"
#include "settings-ui/ShaderListView.h"
#include "settings-ui/ShaderRow.h"
#include "sources/ISFShaderManager.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

ISFShadersBox::ISFShadersBox(ISFShaderManager& manager, ShaderTabServices services, QWidget* parent)
    : QGroupBox(QStringLiteral("ISF Shaders"), parent), manager_(manager),
      services_(std::move(services)),
      list_(new ShaderListView(QStringLiteral("wand.and.stars"),
                               QStringLiteral("No ISF shaders imported yet."))),
      buttons_(new ShaderFolderButtons(QStringLiteral("Import ISF Shader…"))) {
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->addWidget(list_);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    column->addWidget(buttons_);

    connect(buttons_->importButton(), &QPushButton::clicked, this,
            &ISFShadersBox::importChosenFiles);
    connect(buttons_->rescanButton(), &QPushButton::clicked, &manager_,
            &ISFShaderManager::scanShaders);
    connect(buttons_->showFolderButton(), &QPushButton::clicked, this,
            [this] { services_.showFolder(manager_.storageDir()); });
    connect(&manager_, &ISFShaderManager::shadersChanged, this, &ISFShadersBox::showShaders);
    // Shows the shaders the manager already holds, for which no signal will come.
    showShaders();
}

void ISFShadersBox::showShaders() {
    QList<ShaderRow*> rows;
    for (const ISFShaderInfo& info : manager_.shaders()) {
        auto* row = new ShaderRow(info.displayName, info.compilationError.has_value(),
                                  ShaderRowTexts::badge(info), ShaderRowTexts::detail(info));
        // The id is copied because info refers to a list element that does not outlast the loop,
        // while the handler runs at a later click.
        connect(row, &ShaderRow::removeRequested, this,
                [this, id = info.id] { manager_.removeShader(id); });
        rows << row;
    }
    list_->setRows(rows);
}

void ISFShadersBox::importChosenFiles() {
    QStringList paths;
    const QList<QUrl> chosen = services_.fileDialogs.chooseFilesToOpen(
        {QStringLiteral("ISF shaders (*.fs *.isf *.frag *.FS *.ISF *.FRAG)"),
         QStringLiteral("All files (*)")});
    for (const QUrl& url : chosen) {
        // The "All files" filter lets the user choose anything, so the names are checked again
        // here. Choosing a.fs and b.txt imports a.fs alone, and b.txt is not reported as a
        // failure.
        if (ISFShaderManager::isShaderFileName(url.toLocalFile()))
            paths << url.toLocalFile();
    }
    // Each import call gets the replace choice as an argument, and the question itself is put to
    // the user through the askToReplace service.
    const ShaderImport import(
        [this](const QString& path, ShaderFolder::Replace replace) {
            return manager_.importShader(path, replace);
        },
        services_.askToReplace);
    for (const QString& failure : import.importFiles(paths))
        std::printf("[ISF Import Error] %s\n", qPrintable(failure));
    // Standard output is usually buffered in blocks when it goes to a file or pipe, so without the
    // flush the messages could appear much later.
    std::fflush(stdout);
}
