/*
 * Checks the export and import commands from the triggered action to the finished or refused
 * operation. File dialogs are replaced by scripted ones that record each question and hand back
 * prepared answers, while the bundle manager is real and works in a temporary folder. Answers must
 * therefore be set before the step that asks, and the outcome is read after waiting for the
 * manager to stop being busy.
 */
#include "bundle-ui/BundleCommands.h"

#include "bundle-ui/BundleExportSheet.h"
#include "playback/VideoPlayerModel.h"
#include "services/ProjectBundleManager.h"

#include "services/ZipTestArchive.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TemporaryDefaults.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// Members are built in the order declared and destroyed in reverse. The commands take the manager,
// the model and the dialogs, so they come last and go first.
class BundleCommandsTest : public ::testing::Test {
protected:
    TemporaryDefaults defaults;
    QTemporaryDir work;
    VideoPlayerModel model{defaults.store};
    ProjectBundleManager manager{{model, nullptr, nullptr, nullptr, work.filePath("generators")}};
    std::shared_ptr<ScriptedFileDialogs> dialogs = std::make_shared<ScriptedFileDialogs>();
    bool mayReplaceSetlist = true;
    QWidget window;
    BundleCommands commands{manager, model, dialogs,
                            DialogHost([this]() -> QWidget* { return &window; }),
                            [this] { return mayReplaceSetlist; }};

    // The sheet does not block: trigger() returns while it is still open, and it is then found as
    // the active modal widget. EXPECT is used because ASSERT cannot return a value; callers check
    // the pointer before using it.
    BundleExportSheet* openSheet() {
        commands.exportBundle()->trigger();
        auto* sheet = qobject_cast<BundleExportSheet*>(QApplication::activeModalWidget());
        EXPECT_TRUE(sheet && QTest::qWaitForWindowExposed(sheet));
        return sheet;
    }
};

TEST_F(BundleCommandsTest, ExportAsksForTheFileNamedAfterTheSheetAndWritesTheBundle) {
    BundleExportSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->parentWidget(), &window);
    EXPECT_EQ(sheet->nameField()->text(), "Project");
    EXPECT_FALSE(sheet->includesOptimized());
    sheet->nameField()->setText(QStringLiteral("Tour Opener"));
    const QString destination = work.filePath(QStringLiteral("Tour Opener.corvanel"));
    // Must be in place before Return is pressed, as accepting the sheet asks for the file straight
    // away.
    dialogs->answers = {QUrl::fromLocalFile(destination)};
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);

    ASSERT_EQ(dialogs->questions.size(), 1);
    EXPECT_EQ(dialogs->questions[0].proposedName, "Tour Opener.corvanel");
    EXPECT_EQ(dialogs->questions[0].nameFilters, QStringList{"Corvanel bundle (*.corvanel)"});
    // Both commands are locked while either operation runs, so an import cannot start during the
    // export.
    EXPECT_FALSE(commands.exportBundle()->isEnabled());
    EXPECT_FALSE(commands.importBundle()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !manager.isBusy(); }));
    EXPECT_TRUE(commands.exportBundle()->isEnabled());
    EXPECT_EQ(manager.phase(), BundlePhase::done);
    EXPECT_FALSE(zipDirectory(TestFiles::read(destination)).isEmpty());
}

TEST_F(BundleCommandsTest, EscapeOnTheSheetAsksForNothing) {
    BundleExportSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    QTest::keyClick(sheet->nameField(), Qt::Key_Escape);
    EXPECT_TRUE(dialogs->questions.isEmpty());
    EXPECT_EQ(manager.phase(), BundlePhase::idle);
}

TEST_F(BundleCommandsTest, ImportAsksWhetherTheSetlistMayGoThenForTheBundleThenTheFolder) {
    // The commands ask through a callback that reads this member at each trigger, so changing it
    // here takes effect at once.
    mayReplaceSetlist = false; // the performer kept the setlist
    commands.importBundle()->trigger();
    EXPECT_TRUE(dialogs->questions.isEmpty());

    mayReplaceSetlist = true;
    // The second answer is a cancelled folder dialog. The bundle does not exist yet, which does
    // not matter because the import stops before opening it.
    dialogs->answers = {QUrl::fromLocalFile(work.filePath("Show.corvanel")), std::nullopt};
    commands.importBundle()->trigger();
    ASSERT_EQ(dialogs->questions.size(), 2);
    EXPECT_EQ(dialogs->questions[0].kind, "open");
    EXPECT_EQ(dialogs->questions[1].message, "Choose where to extract the project files.");
    EXPECT_EQ(dialogs->questions[1].prompt, "Extract Here");
    EXPECT_FALSE(manager.isImporting()); // the folder was not chosen

    const QString bundle = work.filePath("Show.corvanel");
    {
        ZipTestArchive zip(bundle);
        // There is no manifest.json in it, so the import starts and then fails, which is enough to
        // show that both answers reached the manager.
        zip.file("project.json", "{}");
    }
    dialogs->answers = {QUrl::fromLocalFile(bundle), QUrl::fromLocalFile(work.path())};
    commands.importBundle()->trigger();
    EXPECT_TRUE(manager.isImporting());
    ASSERT_TRUE(waitUntil([&] { return !manager.isBusy(); }));
    EXPECT_EQ(manager.phase(), BundlePhase::failed);
}
