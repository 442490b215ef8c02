#include "bundle-ui/BundleExportSheet.h"

#include "playback/Song.h"
#include "ui/StageCallout.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(BundleExportSheetTest, CountsVideosAndDistinctCustomShaders) {
    QList<Song> songs(3); // video songs
    for (const auto& [type, kernel] :
         QList<std::pair<std::optional<GeneratorType>, std::optional<QString>>>{
             {GeneratorType::plasma, {}},
             {GeneratorType::lissajous, {}},
             {{}, "waves"},
             {{}, "waves"},
             {{}, "grid"},
             {{}, "grid"}}) {
        Song song;
        song.generatorType = type;
        song.customGeneratorKernelName = kernel;
        songs << song;
    }
    const auto counts = BundleExportCounts::of(songs);
    EXPECT_EQ(counts.videoCount, 3);
    EXPECT_EQ(counts.shaderCount, 2);
    BundleExportSheet sheet(QStringLiteral("Tour Opener"), counts);
    EXPECT_EQ(sheet.counts()->text(), "3 video(s)    2 shader(s)");
    EXPECT_EQ(sheet.nameField()->text(), "Tour Opener");
    EXPECT_FALSE(sheet.includesOptimized());
}

TEST(BundleExportSheetTest, TheSwitchShowsTheNoteAndReturnExportsAnEmptyName) {
    BundleExportSheet sheet(QStringLiteral("Show"), {});
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    EXPECT_FALSE(sheet.optimizedNote()->isVisible());
    QTest::mouseClick(sheet.optimizedSwitch(), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(sheet.optimizedNote()->isVisible());
    EXPECT_TRUE(sheet.includesOptimized());
    QTest::mouseClick(sheet.optimizedSwitch(), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_FALSE(sheet.optimizedNote()->isVisible());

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
    QTest::keyClick(sheet.nameField(), Qt::Key_Escape);
    EXPECT_EQ(rejected.count(), 1);
}
