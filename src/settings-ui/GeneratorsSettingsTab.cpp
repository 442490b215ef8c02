/*
 * Shows the custom shader kernels a manager knows, lets the user import, remove and rescan them,
 * and explains how to write one. Requests go from the buttons and rows to the manager. Its two
 * signals, for a changed list and for a changed compiling state, both lead to showGenerators,
 * which rebuilds the view from the manager's state, so the order in which they arrive does not
 * matter. Import runs on its own path, through a file chooser and a ShaderImport, and ends in a
 * single message box when files failed.
 */
#include "settings-ui/GeneratorsSettingsTab.h"

#include "platform/FileDialogs.h"
#include "settings-ui/ShaderFolderButtons.h"
#include "settings-ui/ShaderListView.h"
#include "settings-ui/ShaderRow.h"
#include "sources/CustomShaderManager.h"
#include "ui/StageCallout.h"
#include "ui/StageStyle.h"

#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// The text shown to users as a pattern. Its function is named after the file in its first line, as
// the help text requires, so the two names must be changed together. The test at its start skips
// pixels outside the picture: at a width of 1920 the last column written is 1919. The variable
// color is left for the writer's own code to declare.
const QString GeneratorsSettingsTab::sampleKernel =
    QStringLiteral("// myShader.comp\n"
                   "void generator_myShader(uvec2 gid) {\n"
                   "    if (gid.x >= uint(gen.resolutionX) ||\n"
                   "        gid.y >= uint(gen.resolutionY)) return;\n"
                   "    vec2 uv = vec2(gid) /\n"
                   "        vec2(gen.resolutionX, gen.resolutionY);\n"
                   "    // Your shader code here...\n"
                   "    imageStore(outputTexture, ivec2(gid), vec4(color, 1.0));\n"
                   "}");

namespace {

QWidget* makeCompilingLine() {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    auto* spinner = new QProgressBar;
    // An equal minimum and maximum of 0 makes Qt draw a moving busy bar. There is no progress
    // figure to show, so the text is switched off too.
    spinner->setRange(0, 0);
    spinner->setFixedWidth(48);
    spinner->setTextVisible(false);
    row->addWidget(spinner);
    row->addWidget(StageStyle::label(QStringLiteral("Compiling shaders…"),
                                     StageStyle::calloutFont(), StageStyle::secondaryText));
    row->addStretch();
    return line;
}

QGroupBox* makeHelpBox() {
    auto* box = new QGroupBox(QStringLiteral("Writing Custom Shaders"));
    auto* column = new QVBoxLayout(box);
    column->setSpacing(8);
    auto* intro = StageStyle::label(
        QStringLiteral("Create a <code>.comp</code> file with a GLSL compute kernel following "
                       "this pattern:"),
        StageStyle::captionFont(), StageStyle::secondaryText);
    // The intro holds a code tag, which would appear as plain characters if the label took the
    // text literally.
    intro->setTextFormat(Qt::RichText);
    intro->setWordWrap(true);
    column->addWidget(intro);
    auto* sample = StageStyle::label(GeneratorsSettingsTab::sampleKernel,
                                     StageStyle::monospacedFont(11), StageStyle::primaryText);
    // No member keeps this label; the object name is what lets it be found among the box's
    // children.
    sample->setObjectName(QStringLiteral("sampleKernel"));
    // A label's text cannot be selected with the mouse by default, and the sample is there to be
    // copied.
    sample->setTextInteractionFlags(Qt::TextSelectableByMouse);
    sample->setContentsMargins(8, 8, 8, 8);
    sample->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 15); "
                                         "border-radius: 6px;"));
    column->addWidget(sample);
    column->addWidget(new StageCallout(
        StageCallout::Kind::info,
        QStringLiteral("The kernel name must match the filename: myShader.comp → "
                       "generator_myShader. Available uniforms: gen.time, gen.resolutionX/Y, "
                       "gen.audioBass/Mid/High/RMS, gen.param0-3. Helper functions snoise(), "
                       "hsv2rgb(), rgb2hsv(), hash() are auto-included; write pixels with "
                       "imageStore(outputTexture, …).")));
    column->addWidget(new StageCallout(
        StageCallout::Kind::info,
        QStringLiteral("Optional: Place a myShader.json next to the .comp file with displayName, "
                       "parameterLabels (array of 4), and needsPreviousFrame (bool); the "
                       "previous frame is the image previousFrame.")));
    return box;
}

} // namespace

GeneratorsSettingsTab::GeneratorsSettingsTab(CustomShaderManager& manager,
                                             ShaderTabServices services, QWidget* parent)
    : QWidget(parent), manager_(manager), services_(std::move(services)),
      compiling_(makeCompilingLine()),
      list_(new ShaderListView(QStringLiteral("sparkles"),
                               QStringLiteral("No custom shaders imported yet."))),
      buttons_(new ShaderFolderButtons(QStringLiteral("Import Shader…"))) {
    auto* generators = new QGroupBox(QStringLiteral("Custom Generators"));
    auto* column = new QVBoxLayout(generators);
    column->setSpacing(10);
    column->addWidget(compiling_);
    column->addWidget(list_);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    column->addWidget(buttons_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(generators);
    layout->addWidget(makeHelpBox());

    // Import and show-folder go through this class because they need the services it holds. Rescan
    // needs nothing from here and goes straight to the manager.
    connect(buttons_->importButton(), &QPushButton::clicked, this,
            &GeneratorsSettingsTab::importChosenFiles);
    connect(buttons_->rescanButton(), &QPushButton::clicked, &manager_,
            &CustomShaderManager::rescan);
    connect(buttons_->showFolderButton(), &QPushButton::clicked, this,
            [this] { services_.showFolder(manager_.generatorsDirectory()); });
    connect(&manager_, &CustomShaderManager::customGeneratorsChanged, this,
            &GeneratorsSettingsTab::showGenerators);
    connect(&manager_, &CustomShaderManager::isCompilingChanged, this,
            &GeneratorsSettingsTab::showGenerators);
    // The manager may already hold generators or be compiling, and its signals tell only of later
    // changes.
    showGenerators();
}

// Shows either the compiling line or the list, never both. The rows are made anew at each call,
// also while the list is hidden, so the list is up to date when compiling ends.
void GeneratorsSettingsTab::showGenerators() {
    const bool isCompiling = manager_.isCompiling();
    compiling_->setVisible(isCompiling);
    list_->setVisible(!isCompiling);
    QList<ShaderRow*> rows;
    for (const CustomGeneratorInfo& info : manager_.customGenerators()) {
        // The third argument is the badge, which custom generators do not have. A stored
        // compilation error, whatever its text, marks the row as failed.
        auto* row = new ShaderRow(info.displayName, info.compilationError.has_value(), std::nullopt,
                                  ShaderRowTexts::detail(info));
        // The kernel name is copied into the handler because info refers to a list element that is
        // gone by the time the user clicks. Removal goes by this name and not by the display name.
        connect(row, &ShaderRow::removeRequested, this,
                [this, kernel = info.kernelName] { manager_.removeShader(kernel); });
        rows << row;
    }
    list_->setRows(rows);
}

// Asks for files, imports them and reports the failures together, so that ten bad files give one
// box and not ten. When nothing failed, no box appears and an earlier one stays as it is.
void GeneratorsSettingsTab::importChosenFiles() {
    QStringList paths;
    // The second filter lets the user pick files with other extensions, and they are passed on to
    // the import without a check here.
    for (const QUrl& url : services_.fileDialogs.chooseFilesToOpen(
             {QStringLiteral("GLSL compute kernels (*.comp)"), QStringLiteral("All files (*)")}))
        paths << url.toLocalFile();
    // The import gets two callbacks: one that has the manager import a single path under a given
    // replace choice, and one that asks the user about replacing. It lives only for this call, so
    // capturing this is enough.
    const ShaderImport import(
        [this](const QString& path, ShaderFolder::Replace replace) {
            return manager_.importShader(path, replace);
        },
        services_.askToReplace);
    const QStringList failures = import.importFiles(paths);
    if (failures.isEmpty())
        return;
    // An earlier box may still be open. Deleting it at once runs its destroyed handler now, which
    // sets the pointer to null before the new box is stored. With a deferred delete, that handler
    // would run later and wipe the pointer to the new box.
    delete importError_;
    importError_ =
        new QMessageBox(QMessageBox::Warning, QStringLiteral("Import Error"),
                        QStringLiteral("Failed to import:\n") + failures.join(QLatin1Char('\n')),
                        QMessageBox::Ok, this);
    importError_->setAttribute(Qt::WA_DeleteOnClose);
    // The box deletes itself when closed, so the member must be reset here or importErrorBox would
    // return a dangling pointer.
    connect(importError_, &QObject::destroyed, this, [this] { importError_ = nullptr; });
    // Opens the box without waiting for an answer. The function returns while the box is still up,
    // which is why it is made on the heap and kept in a member.
    importError_->open();
}
