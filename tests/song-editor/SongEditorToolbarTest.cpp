/*
 * Checks that toolbar and view model stay in step: typing and clicking in the toolbar must change
 * the model, and changes to the model must show in the toolbar. Each test calls show() first,
 * which opens a model on a song and builds the toolbar the other helpers reach into. A generator
 * song covers the case without sound, a generated clip covers volume and beat detection, which
 * ends later and is waited for. The last test ties a hint text of the track column to the label of
 * a toolbar button.
 */
#include "EditorFixture.h"

#include "audio/WaveformProvider.h"
#include "song-editor/GridModePicker.h"
#include "song-editor/SongEditorToolbar.h"
#include "song-editor/TempoControls.h"
#include "song-editor/preview/PreviewVolumeControl.h"
#include "song-editor/timeline/TrackHeaderRows.h"
#include "support/ClipMaker.h"
#include "support/WaitUntil.h"
#include "ui/ProgressSpinner.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace {

// The toolbar of an editor, shown.
class SongEditorToolbarControls : public EditorFixture {
protected:
    void show(const Song& song) {
        model = open(song);
        toolbar = std::make_unique<SongEditorToolbar>(*model);
        toolbar->resize(1400, 40);
        toolbar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(toolbar.get()));
    }
    // A song that points at a local media file; the fields not set here keep their defaults.
    static Song clipSong(const QString& path) {
        Song song;
        song.name = QStringLiteral("Clip");
        song.url = QUrl::fromLocalFile(path);
        return song;
    }
    TempoControls& tempo() const { return *toolbar->tempoControls(); }
    // Replaces the content as a user would: select all, type over it, press Return. Empty text
    // needs Delete, because typing nothing would leave the old number in the field and Return
    // would enter it again.
    void typeTempo(const QString& text) const {
        QLineEdit* field = tempo().bpmField();
        field->setFocus();
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Has to outlive the toolbar built on it, so it is declared first and destroyed last.
    std::unique_ptr<SongEditorViewModel> model;
    std::unique_ptr<SongEditorToolbar> toolbar;
};

TEST_F(SongEditorToolbarControls, ATempoOpensSnappingAndTheBeatsGrid) {
    show(generatorSong());
    GridModePicker* grid = toolbar->gridModePicker();
    EXPECT_TRUE(tempo().bpmField()->text().isEmpty());
    EXPECT_EQ(tempo().bpmField()->placeholderText(), QStringLiteral("\u2013"));
    EXPECT_FALSE(toolbar->snapCheckBox()->isEnabled());
    EXPECT_EQ(toolbar->snapCheckBox()->toolTip(),
              QStringLiteral("Set a BPM value first to enable grid snapping"));
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_EQ(grid->toolTip(), QStringLiteral("Set a BPM value to enable beat grid"));
    EXPECT_FALSE(tempo().confidenceDot()->isVisible());
    EXPECT_FALSE(tempo().detectButton()->isEnabled()) << "a generator has no sound to detect";
    EXPECT_FALSE(toolbar->volumeControl()) << "nor a volume";

    typeTempo(QStringLiteral("128"));
    EXPECT_EQ(model->tempo().bpm(), 128);
    EXPECT_TRUE(toolbar->snapCheckBox()->isEnabled());
    EXPECT_EQ(toolbar->snapCheckBox()->toolTip(), QStringLiteral("Snap events to beat grid"));
    EXPECT_TRUE(grid->isEnabled());
    QTest::mouseClick(toolbar->snapCheckBox(), Qt::LeftButton);
    EXPECT_TRUE(model->tempo().isSnapToGrid());
    QTest::mouseClick(grid->segment(GridMode::beats), Qt::LeftButton);
    EXPECT_EQ(model->tempo().gridMode(), GridMode::beats);
    // The other direction: a mode set on the model has to check its segment without a click.
    model->tempo().setGridMode(GridMode::time);
    EXPECT_TRUE(grid->segment(GridMode::time)->isChecked());

    typeTempo(QStringLiteral("fast"));
    EXPECT_EQ(model->tempo().bpm(), 128) << "text that is no number keeps the tempo";
    EXPECT_EQ(tempo().bpmField()->text(), QStringLiteral("128"));
    // An empty field removes the tempo, unlike text that is no number, and closes both controls
    // the tempo had opened.
    typeTempo({});
    EXPECT_EQ(model->tempo().bpm(), std::nullopt);
    EXPECT_FALSE(toolbar->snapCheckBox()->isEnabled());
    EXPECT_FALSE(grid->isEnabled());
}

TEST_F(SongEditorToolbarControls, AVideoSongHasAVolumeAndDetectsItsTempo) {
    ClipMaker clips;
    show(clipSong(clips.make(ClipMaker::Spec().seconds(2.5).tone())));
    PreviewVolumeControl* volume = toolbar->volumeControl();
    ASSERT_TRUE(volume);
    // The model holds the volume from 0 to 1 and the slider in whole percent: 0.35 shows as 35,
    // and 20 on the slider comes back as 0.2.
    model->transport().setPreviewVolume(0.35);
    EXPECT_EQ(volume->slider()->value(), 35);
    QTest::mouseClick(volume->speakerButton(), Qt::LeftButton);
    EXPECT_EQ(model->transport().previewVolume(), 0);
    EXPECT_EQ(volume->speakerButton()->property(SymbolIcon::symbolNameProperty),
              QStringLiteral("speaker.slash.fill"));
    // Unmuting gives 0.7 although 0.35 was set before muting: the button does not bring back the
    // earlier volume.
    QTest::mouseClick(volume->speakerButton(), Qt::LeftButton);
    EXPECT_EQ(model->transport().previewVolume(), 0.7);
    volume->slider()->setValue(20);
    EXPECT_EQ(model->transport().previewVolume(), 0.2);

    // The editor tries a tempo by itself once the sound is read; too short a clip has none.
    ASSERT_TRUE(waitUntil([&] { return model->media().beatDetectionConfidence().has_value(); }));
    // The attempt has ended with a confidence of 0 rather than with none, so the dot appears with
    // its low-confidence text and colour, and the button is free for another try.
    ASSERT_TRUE(tempo().detectButton()->isEnabled());
    EXPECT_TRUE(tempo().confidenceDot()->isVisible());
    EXPECT_EQ(tempo().confidenceDot()->toolTip(),
              QStringLiteral("Beat detection: low confidence (0%) \u2013 set BPM manually"));
    EXPECT_EQ(tempo().confidenceDot()->pixmap().toImage().pixelColor(3, 3).rgb(),
              QColor(StageStyle::red).rgb());

    QTest::mouseClick(tempo().detectButton(), Qt::LeftButton);
    // Checked right after the click without a wait: the model has to report the detection at once,
    // and the spinner takes the button's place for as long as it runs.
    EXPECT_TRUE(model->media().isDetectingBPM());
    EXPECT_TRUE(tempo().detectSpinner()->isVisible());
    EXPECT_FALSE(tempo().detectButton()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return !model->media().isDetectingBPM(); }));
    EXPECT_FALSE(tempo().detectSpinner()->isVisible());
    EXPECT_TRUE(tempo().detectButton()->isVisible());
}

TEST_F(SongEditorToolbarControls, AConfidentTempoColoursTheDotAndTheField) {
    show(generatorSong());
    // Handing over a result directly needs no sound, so a generator song will do. As a double,
    // 0.57 × 100 comes out just below 57, and the text drops the fraction instead of rounding,
    // hence 56%.
    model->media().adoptDetectedTempo(BeatDetectionResult{126, 0.57}, false);
    EXPECT_EQ(tempo().bpmField()->text(), QStringLiteral("126"));
    EXPECT_EQ(tempo().confidenceDot()->toolTip(),
              QStringLiteral("Beat detection: confident (56%)"));
    EXPECT_EQ(tempo().bpmField()->palette().color(QPalette::Text), StageStyle::green);
}

} // namespace

namespace {

using SongEditorTexts = SongEditorToolbarControls;

// The empty track column points at the toolbar's menu by the name the menu's button shows.
TEST_F(SongEditorTexts, TheEmptyTrackColumnNamesTheToolbarsAddEventMenu) {
    show(generatorSong());
    const QString button = toolbar->addEventButton()->text();
    EXPECT_EQ(button, QStringLiteral("Add Event"));
    // The hint has the button's name written out, so renaming the button without changing the hint
    // fails here.
    EXPECT_EQ(QString::fromLatin1(TrackHeaderRows::emptyHint),
              QStringLiteral("Use '%1' above").arg(button));
}

} // namespace
