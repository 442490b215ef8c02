/*
 * Covers how a song's trigger and stop notes are learned, typed and stepped, first in the learn
 * state machine and the text parser alone, then in the shown panel. In the panel tests a note
 * arrives through the MIDI manager or a posted notification, and the field armed for learning
 * takes it. Edits land in the editor model's own copies of the settings, so the tests compare
 * those with what the widgets show. The panel works on a reference to the model, which therefore
 * has to be created before it.
 */
#include "EditorFixture.h"

#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "song-editor/MidiLearn.h"
#include "song-editor/MidiNoteField.h"
#include "song-editor/MidiNoteRange.h"
#include "song-editor/MidiPlaybackPanelView.h"
#include "support/WaitUntil.h"
#include "triggers/MidiManager.h"
#include "triggers/MidiNoteUserInfo.h"
#include "triggers/MidiTriggerSource.h"
#include "ui/StageCallout.h"
#include "ui/SwitchButton.h"
#include "ui/SymbolIcon.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using Target = MidiLearn::Target;

// Does not check the range; the cases below also need maps that hold 128 and -1.
QVariantMap noteInfo(int note) {
    return MidiNoteUserInfo::make(note, 1, 100);
}

TEST(MidiLearnSteps, ArmsOneFieldAtATimeAndTakesOnlyAWholeNote) {
    // Each step presses a Learn button or receives a note; the state after it is checked.
    struct Step {
        // When empty, the step delivers its note instead, and an empty note map is then a case of
        // its own.
        std::optional<Target> press;
        QVariantMap note;
        std::optional<MidiLearn::LearnedNote> learned;
        bool isArmed;
        // The target outlives the learn: after a note is taken or the button pressed again it
        // still names the last field. Before any press it is the trigger.
        Target target;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const QVariantMap noNote{{QStringLiteral("channel"), 1}};
    // A QVariant would turn this text into the number 64 if asked, so the learn has to look at the
    // type and not just try to convert.
    const QVariantMap textNote{{QStringLiteral("note"), QStringLiteral("64")}};
    // A refused note must leave the learn armed, so that a stray message does not end it, while
    // both ends of the range, 0 and 127, are taken.
    const std::vector<Case> cases{
        {"a note while disarmed is nobody's",
         {{{}, noteInfo(64), std::nullopt, false, Target::trigger}}},
        {"learn the trigger note",
         {{Target::trigger, {}, std::nullopt, true, Target::trigger},
          {{}, noteInfo(64), MidiLearn::LearnedNote{Target::trigger, 64}, false, Target::trigger},
          {{}, noteInfo(65), std::nullopt, false, Target::trigger}}},
        {"the same button twice disarms",
         {{Target::trigger, {}, std::nullopt, true, Target::trigger},
          {Target::trigger, {}, std::nullopt, false, Target::trigger},
          {{}, noteInfo(64), std::nullopt, false, Target::trigger}}},
        {"the other button moves the learn",
         {{Target::stop, {}, std::nullopt, true, Target::stop},
          {Target::trigger, {}, std::nullopt, true, Target::trigger},
          {{}, noteInfo(0), MidiLearn::LearnedNote{Target::trigger, 0}, false, Target::trigger}}},
        {"no note, a note as text or beyond 127 keeps learn armed",
         {{Target::stop, {}, std::nullopt, true, Target::stop},
          {{}, {}, std::nullopt, true, Target::stop},
          {{}, noNote, std::nullopt, true, Target::stop},
          {{}, textNote, std::nullopt, true, Target::stop},
          {{}, noteInfo(128), std::nullopt, true, Target::stop},
          {{}, noteInfo(-1), std::nullopt, true, Target::stop},
          {{}, noteInfo(127), MidiLearn::LearnedNote{Target::stop, 127}, false, Target::stop}}},
    };
    for (const Case& c : cases) {
        // A fresh learn for each case; within a case the state carries over from step to step.
        MidiLearn learn;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            std::optional<MidiLearn::LearnedNote> learned;
            // Press steps leave learned empty, so they also check that a button alone yields no
            // note.
            if (step.press)
                learn.toggle(*step.press);
            else
                learned = learn.take(step.note);
            EXPECT_EQ(learned, step.learned) << c.name << ", step " << i;
            EXPECT_EQ(learn.isArmed(), step.isArmed) << c.name << ", step " << i;
            EXPECT_EQ(learn.target(), step.target) << c.name << ", step " << i;
        }
    }
}

// Typed numbers out of range are pulled to the nearest end, 200 to 127 and -5 to 0, unlike learned
// notes, which are refused. Text, fractions and a number too long for an int give nothing at all.
TEST(MidiNoteText, ReadsWholeNumbersWithinTheNoteRange) {
    const std::vector<std::pair<QString, std::optional<int>>> cases{
        {"64", 64}, {" 7 ", 7},  {"0", 0}, {"127", 127},          {"200", 127},
        {"-5", 0},  {"abc", {}}, {"", {}}, {"6.5", std::nullopt}, {"99999999999999999999", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(MidiNoteRange::fromText(text), expected) << text.toStdString();
}

// The MIDI tab's panel for a song on note 60, shown.
class MidiPlaybackPanel : public EditorFixture {
protected:
    void show(const Song& song) {
        // The old panel refers to the old model, so it has to go before the next line replaces
        // that model.
        panel.reset();
        model = open(song, false);
        panel = std::make_unique<MidiPlaybackPanelView>(*model);
        panel->resize(700, 900);
        panel->show();
        // The tests ask for visibility and send clicks, so they wait until the window is really on
        // screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }
    void SetUp() override { show(generatorSong()); }
    // The button keeps its icon's name in a property, so the icon can be checked without comparing
    // pixels.
    static QString symbolOf(const QPushButton* button) {
        return button->property(SymbolIcon::symbolNameProperty).toString();
    }
    // Selecting all first makes the keys replace the old text; Return then commits it.
    static void type(MidiNoteField* field, const QString& text) {
        field->field()->setFocus();
        field->field()->selectAll();
        QTest::keyClicks(field->field(), text);
        QTest::keyClick(field->field(), Qt::Key_Return);
    }
    bool calloutShows() const { return panel->sameAsTriggerCallout()->isVisible(); }
    // Leaves out hidden and empty labels, so a text counts only if the user can see it.
    QStringList labelTexts() const {
        QStringList texts;
        for (const QLabel* label : panel->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty())
                texts << label->text();
        return texts;
    }

    // Declared before the panel so that it is destroyed after it.
    std::unique_ptr<SongEditorViewModel> model;
    std::unique_ptr<MidiPlaybackPanelView> panel;
};

TEST_F(MidiPlaybackPanel, LearnTakesTheNoteWhichStillReachesTheTriggers) {
    MidiManager midi(defaults.store);
    MidiTriggerSource triggers(midi);
    QList<int> triggered;
    const auto subscription = triggers.eventPublisher().subscribe(
        [&](const TriggerEvent& event) { triggered.append(event.note); });

    QTest::mouseClick(panel->triggerLearnButton(), Qt::LeftButton);
    EXPECT_EQ(symbolOf(panel->triggerLearnButton()), QStringLiteral("dot.circle.fill"));
    EXPECT_TRUE(panel->triggerLearnButton()->property("isTinted").toBool());
    EXPECT_EQ(symbolOf(panel->stopLearnButton()), QStringLiteral("dot.circle"));

    // One posted note goes to the panel's learn and to the trigger source alike, and both have it
    // when the call returns.
    midi.postNoteOn(1, 64, 100, 0);
    EXPECT_EQ(model->midiSettings().editNote(), 64);
    EXPECT_EQ(panel->triggerField()->field()->text(), QStringLiteral("64"));
    EXPECT_EQ(triggered, QList<int>{64}) << "learning does not swallow the note";
    EXPECT_FALSE(panel->learn().isArmed());
    EXPECT_EQ(symbolOf(panel->triggerLearnButton()), QStringLiteral("dot.circle"));
    EXPECT_FALSE(panel->triggerLearnButton()->property("isTinted").toBool());

    // The first note ended the learn, so 70 must not overwrite 64.
    midi.postNoteOn(1, 70, 100, 0);
    EXPECT_EQ(model->midiSettings().editNote(), 64) << "learn took one note only";
}

TEST_F(MidiPlaybackPanel, TheStopNoteStartsAsTheTriggerNoteAndToggles) {
    EXPECT_FALSE(panel->stopRow()->isVisible());
    EXPECT_FALSE(calloutShows());

    // Switching on copies the trigger note, 60, into the stop note. Equal notes are what brings up
    // the callout.
    QTest::mouseClick(panel->stopNoteSwitch(), Qt::LeftButton);
    EXPECT_EQ(model->midiSettings().editStopNote(), std::optional(60));
    EXPECT_TRUE(panel->stopRow()->isVisible());
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(panel->stopRow()->graphicsEffect());
    ASSERT_TRUE(fade);
    // Checked right after the click, before the animation can finish; the wait below then lets it
    // run to full opacity.
    EXPECT_LT(fade->opacity(), 1) << "the row fades in";
    ASSERT_TRUE(waitUntil([&] { return fade->opacity() == 1; }));
    EXPECT_EQ(panel->stopField()->field()->text(), QStringLiteral("60"));
    EXPECT_TRUE(calloutShows());
    EXPECT_EQ(panel->sameAsTriggerCallout()->text(),
              QStringLiteral("Same as trigger note — acts as toggle (press to start, press again "
                             "to stop)."));

    // One step from 60 to 61 makes the two notes differ, so the callout goes.
    QTest::mouseClick(panel->stopField()->stepUpButton(), Qt::LeftButton);
    EXPECT_EQ(model->midiSettings().editStopNote(), std::optional(61));
    EXPECT_FALSE(calloutShows());

    // Learn armed for the stop note outlives the switch: the next note switches it back on.
    QTest::mouseClick(panel->stopLearnButton(), Qt::LeftButton);
    QTest::mouseClick(panel->stopNoteSwitch(), Qt::LeftButton);
    // Switching off clears the stop note and hides its row, but leaves the learn armed.
    EXPECT_FALSE(model->midiSettings().editStopNote());
    EXPECT_FALSE(panel->stopRow()->isVisible());
    EXPECT_TRUE(panel->learn().isArmedFor(Target::stop));
    // Posted straight to the notification centre, with no MIDI manager in this test. The armed
    // stop field takes 72, and that alone turns the switch back on.
    NotificationCenter::defaultCenter().post(QLatin1String(NotificationName::midiNoteReceived),
                                             noteInfo(72));
    EXPECT_EQ(model->midiSettings().editStopNote(), std::optional(72));
    EXPECT_TRUE(panel->stopNoteSwitch()->isChecked());
    EXPECT_TRUE(panel->stopRow()->isVisible());
    EXPECT_EQ(model->midiSettings().editNote(), 60);
}

TEST_F(MidiPlaybackPanel, NoteFieldsKeepToTheNoteRange) {
    type(panel->triggerField(), QStringLiteral("200"));
    EXPECT_EQ(model->midiSettings().editNote(), 127);
    EXPECT_EQ(panel->triggerField()->field()->text(), QStringLiteral("127"));
    // Stepping stops at the ends of the range and does not wrap round: up from 127 stays 127, and
    // down from 0, further below, stays 0.
    QTest::mouseClick(panel->triggerField()->stepUpButton(), Qt::LeftButton);
    EXPECT_EQ(model->midiSettings().editNote(), 127);

    type(panel->triggerField(), QStringLiteral("abc"));
    EXPECT_EQ(model->midiSettings().editNote(), 127) << "text that is no number changes nothing";
    // The field goes back to the model's value, so the rejected text does not stay on screen.
    EXPECT_EQ(panel->triggerField()->field()->text(), QStringLiteral("127"));

    type(panel->triggerField(), QStringLiteral("0"));
    QTest::mouseClick(panel->triggerField()->stepDownButton(), Qt::LeftButton);
    EXPECT_EQ(model->midiSettings().editNote(), 0);
}

TEST_F(MidiPlaybackPanel, NameAndLoopingEditTheModelsCopies) {
    panel->nameField()->setFocus();
    panel->nameField()->selectAll();
    QTest::keyClicks(panel->nameField(), QStringLiteral("Encore"));
    // No Return was sent: the name reaches the model while it is typed.
    EXPECT_EQ(model->midiSettings().editName(), QStringLiteral("Encore"));
    EXPECT_TRUE(model->midiSettings().hasMetadataChanges());

    EXPECT_EQ(panel->loopSwitch()->text(), QStringLiteral("One-shot"));
    QTest::mouseClick(panel->loopSwitch(), Qt::LeftButton);
    EXPECT_TRUE(model->midiSettings().editIsLooping());
    EXPECT_EQ(panel->loopSwitch()->text(), QStringLiteral("Loop"));

    // The panel is not told separately; it has to follow the model's revert by itself.
    model->revert();
    EXPECT_EQ(panel->nameField()->text(), QStringLiteral("Plasma Song"));
    EXPECT_EQ(panel->loopSwitch()->text(), QStringLiteral("One-shot"));
}

TEST_F(MidiPlaybackPanel, TheSourceSectionTellsWhereThePictureComesFrom) {
    Song feedback = generatorSong();
    feedback.generatorType = GeneratorType::feedbackLoop;
    Song custom;
    // No generator type is set, so only the kernel name marks this song as a custom shader. Its
    // visible label adds the prefix, giving generator_tunnel.
    custom.customGeneratorKernelName = QStringLiteral("tunnel");
    Song video;
    // Only the name and path are shown, so the test creates no such file.
    video.url = QUrl::fromLocalFile(QStringLiteral("/Shows/intro.mov"));
    struct Case {
        const char* name;
        Song song;
        QStringList shown;
    };
    const std::vector<Case> cases{
        {"built-in generator",
         feedback,
         {"Generator", "Feedback Loop", "Procedural GPU shader • 60 FPS", "Parameters", "Decay",
          "Zoom", "Rotation", "Hue Shift"}},
        {"custom shader",
         custom,
         {"Generator", "tunnel", "Custom shader • generator_tunnel • 60 FPS"}},
        {"video file", video, {"File", "intro.mov", "/Shows/intro.mov"}},
    };
    for (const Case& c : cases) {
        // Builds a new model and panel for each song, so no label of the case before can be found.
        show(c.song);
        const QStringList texts = labelTexts();
        for (const QString& text : c.shown)
            EXPECT_TRUE(texts.contains(text)) << c.name << ": " << text.toStdString();
        // The four parameters of the feedback loop each show 0.5. The other two songs have no
        // generator type and must show no such value.
        EXPECT_EQ(texts.count(QStringLiteral("0.5")), c.song.generatorType ? 4 : 0) << c.name;
    }
}

} // namespace
