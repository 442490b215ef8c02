/*
 * Clicks through the Stage tab and follows the fallback image and the wait switch through three
 * places: what the tab shows, what the stage model holds and what the settings file keeps. The
 * fixture owns this chain, answers the file dialog from a queue and can build everything again
 * from the same file. Checks after such a restart tell what was saved from what lasts for one run
 * only.
 */
#include "settings-ui/StageAppearanceTab.h"
#include "platform/UserDefaults.h"
#include "playback/PlaybackSettings.h"
#include "playback/StageState.h"
#include "playback/VideoPlayerModel.h"
#include "support/ScriptedFileDialogs.h"
#include "ui/SymbolLabel.h"

#include <QAbstractButton>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The Stage tab over a video model whose settings file can be opened again as after a restart.
struct StageTabFixture {
    // The members are made in the order they are declared, and each initializer uses those above
    // it: the file needs the folder, the defaults the file, the model the defaults and the tab all
    // of them. Moving one up would make it use a member that does not exist yet.
    QTemporaryDir dir;
    QString settingsFile = dir.filePath(QStringLiteral("defaults.json"));
    std::unique_ptr<UserDefaults> defaults = std::make_unique<UserDefaults>(settingsFile);
    std::unique_ptr<VideoPlayerModel> model = std::make_unique<VideoPlayerModel>(*defaults);
    ScriptedFileDialogs dialogs;
    std::unique_ptr<StageAppearanceTab> tab = makeTab();

    std::unique_ptr<StageAppearanceTab> makeTab() {
        auto made = std::make_unique<StageAppearanceTab>(model->stage(), model->settings(),
                                                         *defaults, dialogs);
        // Shown because the tests ask isVisible(), which is false inside a hidden parent.
        made->show();
        return made;
    }
    // Everything is made again from the settings file.
    void restart() {
        // Taken down from the top: the tab was given parts of the model, and the model was built
        // on the defaults, so each goes before what it uses. The flush writes pending changes to
        // the file, which the new UserDefaults then opens.
        tab.reset();
        EXPECT_TRUE(defaults->flush());
        model.reset();
        defaults = std::make_unique<UserDefaults>(settingsFile);
        model = std::make_unique<VideoPlayerModel>(*defaults);
        tab = makeTab();
    }
    QUrl writeImage(const QString& name, const QColor& color) {
        // One plain color fills the image, so a single pixel is enough to recognise it later. The
        // file format follows from the suffix of the name.
        QImage image(32, 20, QImage::Format_RGB32);
        image.fill(color);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return QUrl::fromLocalFile(path);
    }
    // nullopt stands for a cancelled dialog. The answer is queued before the click that uses it
    // up.
    void select(std::optional<QUrl> answer) {
        dialogs.answers.push_back(answer);
        tab->selectButton()->click();
    }
};

} // namespace

TEST(StageAppearanceTabTest, ASelectedImageShowsAndComesBackAfterARestart) {
    StageTabFixture f;
    EXPECT_EQ(f.tab->imageStatus()->text(), "No image set");
    EXPECT_EQ(f.tab->imageStatus()->symbolName(), "photo");
    EXPECT_FALSE(f.tab->clearButton()->isVisible());
    f.select(std::nullopt); // cancelled
    EXPECT_TRUE(f.model->stage().fallbackImage().isNull());
    // Cancelling must not store anything, not even an empty entry.
    EXPECT_FALSE(f.defaults->contains(StageState::fallbackBookmarkKey));
    ASSERT_EQ(f.dialogs.questions.size(), 1);
    EXPECT_TRUE(f.dialogs.questions[0].nameFilters.join(' ').contains("*.png"));

    f.select(f.writeImage(QStringLiteral("logo.png"), Qt::red));
    EXPECT_EQ(f.tab->imageStatus()->text(), "Image loaded");
    EXPECT_TRUE(f.tab->clearButton()->isVisible());
    // The preview has its fixed size whatever the image measures, here 32 × 20.
    EXPECT_EQ(f.tab->preview()->pixmap().size(), StageAppearanceTab::previewSize);
    f.restart();
    EXPECT_EQ(f.model->stage().fallbackImage().pixel(5, 5), QColor(Qt::red).rgb());
    EXPECT_EQ(f.tab->imageStatus()->text(), "Image loaded");
}

TEST(StageAppearanceTabTest, AFileThatDoesNotDecodeKeepsTheImageAndItsStoredBookmark) {
    StageTabFixture f;
    f.select(f.writeImage(QStringLiteral("logo.png"), Qt::blue));
    // Copied before the second selection, so that the stored value can be compared byte for byte
    // afterwards.
    const QByteArray bookmark = *f.defaults->dataValue(StageState::fallbackBookmarkKey);
    // The name ends in .png, so only decoding the content can show that this is no picture.
    QFile broken(f.dir.filePath(QStringLiteral("broken.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    f.select(QUrl::fromLocalFile(broken.fileName()));
    EXPECT_EQ(f.model->stage().fallbackImage().pixel(0, 0), QColor(Qt::blue).rgb());
    EXPECT_EQ(f.defaults->dataValue(StageState::fallbackBookmarkKey), bookmark);
    // The restart matters here: a bookmark to the broken file would do no harm in this run and
    // would show only when the image is loaded again.
    f.restart();
    EXPECT_EQ(f.model->stage().fallbackImage().pixel(0, 0), QColor(Qt::blue).rgb());
}

TEST(StageAppearanceTabTest, ClearRemovesTheImageNowAndAfterARestart) {
    StageTabFixture f;
    f.select(f.writeImage(QStringLiteral("logo.png"), Qt::green));
    f.tab->clearButton()->click();
    EXPECT_TRUE(f.model->stage().fallbackImage().isNull());
    // The stored entry has to go too, or the next start would bring the image back.
    EXPECT_FALSE(f.defaults->contains(StageState::fallbackBookmarkKey));
    EXPECT_FALSE(f.tab->clearButton()->isVisible());
    f.restart();
    EXPECT_TRUE(f.model->stage().fallbackImage().isNull());
    EXPECT_EQ(f.tab->imageStatus()->text(), "No image set");
}

TEST(StageAppearanceTabTest, TheStateRowFollowsTheSwitchAndTheFirstPlayback) {
    StageTabFixture f;
    EXPECT_FALSE(f.tab->stateRow()->isVisible());
    f.tab->waitSwitch()->click();
    EXPECT_TRUE(f.model->settings().showFallbackAfterFirstPlay());
    EXPECT_TRUE(f.tab->stateRow()->isVisible());
    EXPECT_EQ(f.tab->playState()->text(), "Waiting for start");
    EXPECT_FALSE(f.tab->resetButton()->isVisible());
    // Sets the flag directly in place of a real playback. The row has to follow at once, as no
    // events are processed before the next check.
    f.model->stage().setHasPlayedAtLeastOnce(true);
    EXPECT_EQ(f.tab->playState()->text(), "Logo Active");
    f.tab->resetButton()->click();
    EXPECT_FALSE(f.model->stage().hasPlayedAtLeastOnce());
    EXPECT_EQ(f.tab->playState()->text(), "Waiting for start");
    // Set again so that the restart has something to forget: the switch is saved, but whether
    // anything has played counts for the current run only.
    f.model->stage().setHasPlayedAtLeastOnce(true);
    f.restart();
    EXPECT_TRUE(f.tab->waitSwitch()->isChecked());
    EXPECT_EQ(f.tab->playState()->text(), "Waiting for start");
}
