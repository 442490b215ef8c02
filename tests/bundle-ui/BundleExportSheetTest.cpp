/*
 * Checks the export sheet and the counts it displays. Songs are first reduced to counts, from
 * which the sheet derives its summary line and, where needed, a notice about ISF shaders. The
 * other tests operate a shown sheet with mouse and keyboard and watch whether it is accepted or
 * rejected.
 */
#include "bundle-ui/BundleExportSheet.h"

#include "playback/Song.h"
#include "ui/StageCallout.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

// A bundle carries the custom kernels, never the ISF shaders: the sheet counts the kernels as its
// shaders and says that the ISF songs' shaders stay behind.
TEST(BundleExportSheetTest, CountsVideosAndCustomShadersAndSaysTheIsfShadersStayBehind) {
    // Each entry below sets one of the three, giving a built-in generator, a custom kernel or an
    // ISF shader.
    struct Generator {
        std::optional<GeneratorType> type;
        std::optional<QString> kernel;
        std::optional<QString> isf;
    };
    QList<Song> songs(3); // video songs
    for (const Generator& generator : QList<Generator>{{GeneratorType::plasma, {}, {}},
                                                       {GeneratorType::lissajous, {}, {}},
                                                       {{}, "waves", {}},
                                                       {{}, "waves", {}},
                                                       {{}, "grid", {}},
                                                       {{}, "grid", {}},
                                                       {{}, {}, "Tunnel"},
                                                       {{}, {}, "Tunnel"},
                                                       {{}, {}, "Stars"}}) {
        Song song;
        song.generatorType = generator.type;
        song.customGeneratorKernelName = generator.kernel;
        song.isfShaderName = generator.isf;
        songs << song;
    }
    const auto counts = BundleExportCounts::of(songs);
    EXPECT_EQ(counts.videoCount, 3);
    // Distinct kernels are counted, not songs: four songs share "waves" and "grid", which makes 2.
    // The built-in generators add nothing.
    EXPECT_EQ(counts.shaderCount, 2);
    // Here songs are counted, not shaders: "Tunnel" twice and "Stars" once make 3.
    EXPECT_EQ(counts.isfSongCount, 3);
    BundleExportSheet sheet(QStringLiteral("Tour Opener"), counts);
    EXPECT_EQ(sheet.counts()->text(), "3 video(s)    2 shader(s)");
    ASSERT_NE(sheet.isfNotice(), nullptr);
    EXPECT_EQ(sheet.isfNotice()->text(), "ISF shaders are not included: 3 songs use them");
    EXPECT_EQ(sheet.isfNotice()->kind(), StageCallout::Kind::warn);
    EXPECT_EQ(sheet.nameField()->text(), "Tour Opener");
    EXPECT_FALSE(sheet.includesOptimized());

    // Without ISF songs the notice is not created at all, so callers get a null pointer rather
    // than a hidden widget.
    EXPECT_EQ(BundleExportSheet(QStringLiteral("Show"), {3, 2, 0}).isfNotice(), nullptr);
    // The extra parentheses keep the commas inside the braces from being read as separators of the
    // macro's arguments. The case covers the singular wording.
    EXPECT_EQ((BundleExportCounts{0, 0, 1}.isfNotice()),
              "ISF shaders are not included: 1 song uses them");
}

TEST(BundleExportSheetTest, TheSwitchShowsTheNoteAndReturnExportsAnEmptyName) {
    BundleExportSheet sheet(QStringLiteral("Show"), {});
    // isVisible() is true just for widgets whose parents are shown as well, so the note can be
    // tested only once the sheet is on screen.
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    EXPECT_FALSE(sheet.optimizedNote()->isVisible());
    QTest::mouseClick(sheet.optimizedSwitch(), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(sheet.optimizedNote()->isVisible());
    EXPECT_TRUE(sheet.includesOptimized());
    QTest::mouseClick(sheet.optimizedSwitch(), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_FALSE(sheet.optimizedNote()->isVisible());

    // An empty name does not hold the sheet back: Return accepts it, and the name is passed on
    // empty with no default put in its place.
    sheet.nameField()->clear();
    QSignalSpy accepted(&sheet, &QDialog::accepted);
    QTest::keyClick(sheet.nameField(), Qt::Key_Return);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(sheet.projectName(), "");
}

TEST(BundleExportSheetTest, EscapeCancels) {
    BundleExportSheet sheet(QStringLiteral("Show"), {});
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QSignalSpy rejected(&sheet, &QDialog::rejected);
    // The key goes to the name field, which has to let it through to the dialog.
    QTest::keyClick(sheet.nameField(), Qt::Key_Escape);
    EXPECT_EQ(rejected.count(), 1);
}
