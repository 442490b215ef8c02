/*
 * Drives the Shaders tab through its buttons and checks the rows, the stored files and the
 * messages that follow. The fixture answers file dialogs from a queue and replaces the question
 * about overwriting and the opening of a folder with callbacks that record each call. An import
 * runs from a queued answer through a click to one of the two managers, which may still be
 * scanning or compiling when the click returns. Rows are therefore read only after both managers
 * have come to rest.
 */
#include "settings-ui/ShadersSettingsTab.h"

#include "settings-ui/GeneratorsSettingsTab.h"
#include "settings-ui/ISFShadersBox.h"
#include "settings-ui/ShaderFolderButtons.h"
#include "settings-ui/ShaderListView.h"
#include "settings-ui/ShaderRow.h"
#include "sources/CustomShaderManager.h"
#include "sources/ISFShaderManager.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"
#include "ui/ClampedLabel.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The categories are pasted into the JSON header as they are, so the argument must be a JSON
// array. Changing them changes both the file's bytes and the row's detail line, which lets a test
// tell two files of the same name apart.
QByteArray solidISF(const QByteArray& categories = "[]") {
    return R"(/*{"CATEGORIES": )" + categories + R"(}*/
void main() { gl_FragColor = vec4(1.0); })";
}

// The name becomes part of the function's name, so a test passes the base name of the file it
// writes.
QByteArray kernel(const QByteArray& name) {
    return "void generator_" + name +
           "(uvec2 gid) {\n"
           "    imageStore(outputTexture, ivec2(gid), vec4(1.0));\n}\n";
}

} // namespace

class ShadersSettingsTabTest : public testing::Test {
protected:
    ScriptedFileDialogs dialogs;
    QStringList replaceQuestions;
    // The answer to the question about replacing a file. It is read when the question is asked, so
    // a test can change it between two imports.
    bool allowReplace = false;
    QStringList shownFolders;
    QTemporaryDir chosen;
    CustomShaderManager custom;
    ISFShaderManager isf;
    // Declared last so that it is destroyed first, while the managers and dialogs it was given
    // still exist.
    std::unique_ptr<ShadersSettingsTab> tab;

    void SetUp() override {
        // The tab is built only once the first scan is over, so each test starts from a settled
        // list.
        isf.initialize();
        waitForManagers();
        tab = std::make_unique<ShadersSettingsTab>(
            custom, isf,
            ShaderTabServices{dialogs,
                              [this](const QString& name) {
                                  replaceQuestions << name;
                                  return allowReplace;
                              },
                              [this](const QString& folder) { shownFolders << folder; }});
        tab->resize(600, 900);
        // The tab has to be shown, because isVisible() is false for any child of a hidden widget.
        tab->show();
    }
    // A failed ASSERT leaves only this helper; the test that called it is marked as failed but
    // runs on.
    void waitForManagers() {
        ASSERT_TRUE(waitUntil([&] { return !isf.isScanning() && !custom.isCompiling(); }));
    }
    QUrl chosenFile(const QString& name, const QByteArray& bytes) {
        return QUrl::fromLocalFile(TestFiles::write(chosen.filePath(name), bytes));
    }
    // The answer must be in the queue before the click, since the click is what asks for the
    // files. The wait at the end lets callers read the rows at once.
    void clickImport(ShaderFolderButtons* buttons, QList<QUrl> files) {
        dialogs.fileListAnswers.push_back(std::move(files));
        QTest::mouseClick(buttons->importButton(), Qt::LeftButton);
        waitForManagers();
    }
    // Reads the labels, not the managers, so it tells what the list shows, from top to bottom.
    QStringList rowNames(ShaderListView* list) {
        QStringList names;
        for (ShaderRow* row : list->rows())
            names << row->nameLabel()->text();
        return names;
    }
};

TEST_F(ShadersSettingsTabTest, EmptyLibrariesShowTheirEmptyLines) {
    EXPECT_TRUE(tab->isfBox()->list()->isShowingEmptyLine());
    EXPECT_TRUE(tab->generators()->list()->isShowingEmptyLine());
    EXPECT_FALSE(tab->generators()->compilingLine()->isVisible());
    EXPECT_EQ(tab->isfBox()->buttons()->importButton()->text(), "Import ISF Shader…");
    EXPECT_EQ(tab->generators()->buttons()->importButton()->text(), "Import Shader…");

    QTest::mouseClick(tab->isfBox()->buttons()->showFolderButton(), Qt::LeftButton);
    QTest::mouseClick(tab->generators()->buttons()->showFolderButton(), Qt::LeftButton);
    EXPECT_EQ(shownFolders, (QStringList{isf.storageDir(), custom.generatorsDirectory()}));
}

TEST_F(ShadersSettingsTabTest, ImportingISFFilesTakesTheirExtensionsOnlyAndListsThem) {
    // Three files, three cases: an extension in capitals is accepted, a shader that uses an
    // undeclared name is accepted but does not compile, and a valid shader is turned away for its
    // .txt extension alone.
    clickImport(tab->isfBox()->buttons(), {chosenFile("Glow.FS", solidISF(R"(["Light", "Soft"])")),
                                           chosenFile("Wave.frag", "/*{}*/\nvoid main() { "
                                                                   "gl_FragColor = gl_FragCoord "
                                                                   "* oops; }"),
                                           chosenFile("notes.txt", solidISF())});

    // The shader that does not compile is stored like the other one, with its file name unchanged.
    EXPECT_EQ(QDir(isf.storageDir()).entryList(QDir::Files), (QStringList{"Glow.FS", "Wave.frag"}));
    ShaderListView* list = tab->isfBox()->list();
    ASSERT_EQ(rowNames(list), (QStringList{"Glow", "Wave"}));
    // Dividers stand between rows only, so two rows have one.
    EXPECT_EQ(list->dividerCount(), 1);
    EXPECT_FALSE(list->isShowingEmptyLine());
    EXPECT_EQ(list->rows()[0]->detailLabel()->text(), "Light, Soft");
    EXPECT_EQ(list->rows()[0]->findChild<QLabel*>("typeBadge")->text(), "source");
    EXPECT_TRUE(list->rows()[1]->detailLabel()->text().startsWith("Shader compilation failed"));
    // The two lines a row shows of an error hold the compiler's error itself.
    const auto* error = static_cast<ClampedLabel*>(list->rows()[1]->detailLabel());
    const QString shown = error->linesAt(error->width()).join(' ');
    EXPECT_TRUE(shown.contains("error") && shown.contains("oops")) << shown.toStdString();

    // Removing a row removes its file at once.
    QTest::mouseClick(list->rows()[1]->removeButton(), Qt::LeftButton);
    EXPECT_EQ(rowNames(tab->isfBox()->list()), QStringList{"Glow"});
    EXPECT_EQ(QDir(isf.storageDir()).entryList(QDir::Files), QStringList{"Glow.FS"});
}

TEST_F(ShadersSettingsTabTest, ADifferentFileOfTheSameNameIsReplacedOnlyWhenAllowed) {
    // Nothing of this name is stored yet, so this import asks no question; the list checked below
    // holds only the one from the second import.
    clickImport(tab->isfBox()->buttons(), {chosenFile("Glow.fs", solidISF(R"(["Old"])"))});
    const QUrl changed = chosenFile("Glow.fs", solidISF(R"(["New"])"));

    clickImport(tab->isfBox()->buttons(), {changed});
    EXPECT_EQ(replaceQuestions, QStringList{"Glow.fs"});
    // The refusal leaves the stored shader as it was, and the row still shows the old category.
    EXPECT_EQ(tab->isfBox()->list()->rows()[0]->detailLabel()->text(), "Old");

    allowReplace = true;
    clickImport(tab->isfBox()->buttons(), {changed});
    // A refusal is not remembered: importing the same file again asks again.
    EXPECT_EQ(replaceQuestions.size(), 2);
    // The new file takes the place of the old one and does not add a second row.
    ASSERT_EQ(tab->isfBox()->list()->rows().size(), 1);
    EXPECT_EQ(tab->isfBox()->list()->rows()[0]->detailLabel()->text(), "New");
}

TEST_F(ShadersSettingsTabTest, KernelImportFailuresAreToldTogetherAndTheOthersStillImport) {
    GeneratorsSettingsTab* generators = tab->generators();
    // One good and one bad file go in together, to show that the bad one does not stop the other.
    clickImport(generators->buttons(),
                {chosenFile("glow.comp", kernel("glow")), chosenFile("bad.txt", kernel("bad"))});

    // The box is still open although clickImport has returned, so it does not block the import or
    // the wait.
    ASSERT_TRUE(generators->importErrorBox());
    EXPECT_EQ(generators->importErrorBox()->windowTitle(), "Import Error");
    EXPECT_EQ(generators->importErrorBox()->text(),
              "Failed to import:\nbad.txt: Only GLSL compute kernels (.comp) can be imported.");
    // The row shows the name with a capital letter, while the detail line keeps the function's
    // spelling.
    ASSERT_EQ(rowNames(generators->list()), QStringList{"Glow"});
    EXPECT_EQ(generators->list()->rows()[0]->detailLabel()->text(), "generator_glow");
    generators->importErrorBox()->button(QMessageBox::Ok)->click();
    // The box may not be gone as soon as the click returns, so its end is waited for.
    EXPECT_TRUE(waitUntil([&] { return !generators->importErrorBox(); }));

    // While a rescan runs only the compiling line shows.
    QTest::mouseClick(generators->buttons()->rescanButton(), Qt::LeftButton);
    // This must be checked before waitForManagers(), which lets the rescan finish and brings the
    // list back.
    EXPECT_TRUE(generators->compilingLine()->isVisible());
    EXPECT_FALSE(generators->list()->isVisible());
    waitForManagers();
    EXPECT_TRUE(generators->list()->isVisible());
}
