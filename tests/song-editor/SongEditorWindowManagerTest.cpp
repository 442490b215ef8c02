/*
 * Runs the editor's window manager against a real setlist: opening, replacing, closing and saving
 * one editor at a time, and the keys its window handles. SongEditorWindows owns a manager and two
 * stored songs, and a scripted question takes the place of the unsaved-changes dialog, so a test
 * sets the answer and counts how often it was asked. SongEditorKeys builds on it by opening the
 * first song and waiting for an active window before keys are sent. Part of the closing is
 * deferred, so results of a close are waited for before they are read.
 */
#include "EditorFixture.h"

#include "platform/HostClock.h"
#include "playback/Setlist.h"
#include "song-editor/MidiPlaybackPanelView.h"
#include "song-editor/SongEditorView.h"
#include "song-editor/SongEditorWindow.h"
#include "song-editor/SongEditorWindowManager.h"
#include "support/NotificationCounter.h"
#include "support/WaitUntil.h"
#include "triggers/ChoreographyEngine.h"
#include "triggers/MidiEffectEngine.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Answers the unsaved-changes question as the test says and counts the questions.
class ScriptedQuestion final : public UnsavedChangesQuestion {
public:
    // Counts through a reference to the test's number, because the manager owns this object and
    // answer() replaces it; the count survives each replacement.
    explicit ScriptedQuestion(Answer answer, int& asked) : answer_(answer), asked_(asked) {}
    Answer ask(QWidget*, const QString&) override {
        ++asked_;
        return answer_;
    }

private:
    Answer answer_;
    int& asked_;
};

class SongEditorWindows : public EditorFixture {
protected:
    // Being in the constructor, this runs before the SetUp of SongEditorKeys, which needs song A
    // in the setlist already.
    SongEditorWindows() {
        songA.name = QStringLiteral("Song A");
        songB.name = QStringLiteral("Song B");
        songB.note = 61;
        videoModel.setlist().append(songA);
        videoModel.setlist().append(songB);
        manager.setMidiEffectPresets(&engine);
        manager.setAudioSinks(FakeAudioSink::factory(sounds));
        // With cancel as the starting answer, an unexpected question leaves the open editor in
        // place and shows up in the count.
        answer(UnsavedChangesQuestion::Answer::cancel);
    }

    // A new question goes on with the same count, so tests that need a fresh one set it to zero
    // themselves.
    void answer(UnsavedChangesQuestion::Answer answer) {
        manager.setUnsavedChangesQuestion(std::make_unique<ScriptedQuestion>(answer, asked));
    }
    // Looks the song up by its id alone, so edits to the passed copy play no part. False means
    // that no editor took the song: it is not in the setlist, or the answer kept the current
    // editor.
    bool open(const Song& song, SongDetailTab tab = SongDetailTab::choreography) {
        return manager.openEditor(QList<QUuid>{song.id}, tab);
    }
    // The editor windows on screen once the deferred close notices have run.
    int visibleEditorWindows() {
        QTest::qWait(50);
        int count = 0;
        // A closed window can still be listed as a top-level widget until it is deleted, so
        // visibility is checked along with the type.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<SongEditorWindow*>(widget) && widget->isVisible())
                ++count;
        return count;
    }
    // Asks the setlist again on each call and so shows what a save wrote; songA and songB stay the
    // copies the test began with. The song must be in the setlist, as the result is dereferenced.
    const Song& stored(const Song& song) { return *videoModel.setlist().song(song.id); }

    Song songA = generatorSong();
    Song songB = generatorSong();
    MidiEffectEngine engine{defaults.store, HostClock::shared(), videoModel.eventLog()};
    // Declared after the engine, whose pointer it is given in the constructor, so that it is
    // destroyed before the engine.
    SongEditorWindowManager manager{defaults.store, videoModel, effects, {}};
    int asked = 0;
};

TEST_F(SongEditorWindows, OpensOneCentredWindowTitledWithTheSong) {
    EXPECT_FALSE(open(Song{})) << "a song the setlist does not hold";
    EXPECT_FALSE(manager.openEditor(QList<QUuid>{}, SongDetailTab::choreography));
    ASSERT_TRUE(open(songA));
    SongEditorWindow* window = manager.editorWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Song Editor — Song A"));
    EXPECT_EQ(window->size(), QSize(1200, 700));
    EXPECT_EQ(window->minimumSize(), QSize(900, 500));
    EXPECT_TRUE(manager.isEditorOpen());
    EXPECT_EQ(manager.editingSongID(), songA.id);
    // Comparing addresses shows that the editor works with the camera presets of the shared
    // effects and not with a copy.
    EXPECT_EQ(manager.editorViewModel()->editing().cameraPresetManager(),
              &effects.cameraPresetManager());
    EXPECT_EQ(visibleEditorWindows(), 1);
}

TEST_F(SongEditorWindows, TheSameSongOnlyComesToTheFront) {
    engine.setPresets({MidiEffectPreset{}});
    ASSERT_TRUE(open(songA));
    SongEditorViewModel* model = manager.editorViewModel();
    EXPECT_EQ(model->midiEffectPresets().size(), 1) << "every route passes the engine's presets";
    model->editing().addEvent(QStringLiteral("invert"));
    // This call names the MIDI tab, yet the model, its unsaved event and the Choreography tab all
    // stay: for a song that is already open the tab argument has no effect.
    ASSERT_TRUE(open(songA, SongDetailTab::midiPlayback));
    EXPECT_EQ(manager.editorViewModel(), model);
    EXPECT_EQ(model->selectedTab(), SongDetailTab::choreography);
    EXPECT_EQ(model->document().choreography().events.size(), 1);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(visibleEditorWindows(), 1);
}

TEST_F(SongEditorWindows, AnotherSongReplacesACleanEditor) {
    ASSERT_TRUE(open(songA));
    ASSERT_TRUE(open(songB, SongDetailTab::midiPlayback));
    EXPECT_EQ(visibleEditorWindows(), 1);
    EXPECT_TRUE(manager.isEditorOpen());
    EXPECT_EQ(manager.editingSongID(), songB.id);
    EXPECT_EQ(manager.editorWindow()->windowTitle(), QStringLiteral("Song Editor — Song B"));
    EXPECT_EQ(manager.editorViewModel()->selectedTab(), SongDetailTab::midiPlayback);
    EXPECT_EQ(asked, 0);
}

TEST_F(SongEditorWindows, ClosingOrSavingClearsTheManager) {
    ASSERT_TRUE(open(songA));
    // Closing the window reaches the manager through a deferred notice, hence the wait. A save on
    // the model, as further down, clears the manager before the call returns.
    manager.editorWindow()->close();
    ASSERT_TRUE(waitUntil([&] { return !manager.isEditorOpen(); }));
    EXPECT_FALSE(manager.editingSongID());
    EXPECT_FALSE(manager.editorViewModel());

    ASSERT_TRUE(open(songA));
    manager.editorViewModel()->save();
    EXPECT_FALSE(manager.isEditorOpen());
    EXPECT_FALSE(manager.editingSongID());
    EXPECT_EQ(visibleEditorWindows(), 0);
}

// One answer and what it must lead to. isReplaced also serves the closing test, where it means
// that the window went away; isSaved means that the edit reached the setlist.
struct QuestionCase {
    const char* name;
    UnsavedChangesQuestion::Answer answer;
    bool isReplaced;
    bool isSaved;
};

TEST_F(SongEditorWindows, UnsavedWorkIsAskedAboutBeforeAnotherSongOpens) {
    using Answer = UnsavedChangesQuestion::Answer;
    const std::vector<QuestionCase> cases{
        {"cancel keeps the editor", Answer::cancel, false, false},
        {"discard drops the edits", Answer::discard, true, false},
        {"save keeps them", Answer::save, true, true},
    };
    for (const QuestionCase& c : cases) {
        // The cancel case leaves a changed editor open, so each round starts by closing it. The
        // count is reset after that, so that it covers just this round's question.
        manager.closeEditor();
        asked = 0;
        answer(c.answer);
        ASSERT_TRUE(open(songA));
        // The case's name becomes part of the song's name, so the comparison with the stored song
        // can match no edit but the one from this round.
        manager.editorViewModel()->midiSettings().setEditName(QStringLiteral("Renamed ") + c.name);
        // For cancel, song A's editor stays and the call reports false; for discard and save, song
        // B takes over and it reports true.
        EXPECT_EQ(open(songB), c.isReplaced) << c.name;
        EXPECT_EQ(asked, 1) << c.name;
        EXPECT_EQ(manager.editingSongID(), c.isReplaced ? songB.id : songA.id) << c.name;
        EXPECT_EQ(stored(songA).name == QStringLiteral("Renamed ") + c.name, c.isSaved) << c.name;
        EXPECT_EQ(visibleEditorWindows(), 1) << c.name;
    }
}

TEST_F(SongEditorWindows, UnsavedWorkIsAskedAboutBeforeTheWindowCloses) {
    using Answer = UnsavedChangesQuestion::Answer;
    // Save has to stay the last case: the rounds share one setlist, and once song A has a stored
    // choreography, has_value() would be true for any case after it.
    const std::vector<QuestionCase> cases{
        {"cancel keeps the window", Answer::cancel, false, false},
        {"discard closes it", Answer::discard, true, false},
        {"save closes it with the edits kept", Answer::save, true, true},
    };
    for (const QuestionCase& c : cases) {
        manager.closeEditor();
        asked = 0;
        answer(c.answer);
        ASSERT_TRUE(open(songA));
        // Song A starts without a choreography, so whether the stored song has one tells if this
        // event was saved.
        manager.editorViewModel()->editing().addEvent(QStringLiteral("invert"));
        manager.editorWindow()->close();
        EXPECT_EQ(asked, 1) << c.name;
        EXPECT_EQ(visibleEditorWindows(), c.isReplaced ? 0 : 1) << c.name;
        EXPECT_EQ(manager.isEditorOpen(), !c.isReplaced) << c.name;
        EXPECT_EQ(stored(songA).choreography.has_value(), c.isSaved) << c.name;
    }
}

// The editor's window shown and active, ready for keys.
class SongEditorKeys : public SongEditorWindows {
protected:
    void SetUp() override {
        ASSERT_TRUE(open(songA));
        window = manager.editorWindow();
        model = manager.editorViewModel();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // Both point into the manager's editor, so they are no longer usable once a save or a close
    // has ended it; from then on tests ask the manager and the setlist.
    SongEditorWindow* window = nullptr;
    SongEditorViewModel* model = nullptr;
};

TEST_F(SongEditorKeys, SpacePlaysAndStopsThePreviewOnTheChoreographyTab) {
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return model->transport().isPlaying(); }));
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return !model->transport().isPlaying(); }));

    model->setSelectedTab(SongDetailTab::midiPlayback);
    QTest::keyClick(window, Qt::Key_Space);
    // There is no change to wait for, so a fixed wait gives the preview time to start in case the
    // key was taken after all.
    QTest::qWait(50);
    EXPECT_FALSE(model->transport().isPlaying());
}

TEST_F(SongEditorKeys, DeleteRemovesTheSelectedEvent) {
    QTest::keyClick(window, Qt::Key_Delete);
    QTest::qWait(50);
    EXPECT_EQ(model->document().history().undoCount(), 0) << "nothing selected: the key passes";
    // Adding an event also selects it, which is why the key finds something to delete without a
    // click.
    model->editing().addEvent(QStringLiteral("invert"));
    QTest::keyClick(window, Qt::Key_Backspace);
    ASSERT_TRUE(waitUntil([&] { return model->document().choreography().events.isEmpty(); }));
}

TEST_F(SongEditorKeys, KeysActOnlyWhileTheEditorIsTheActiveWindowAndNoTextIsEdited) {
    // The new event is selected, so Delete would have something to remove if a key for the other
    // window reached the editor.
    model->editing().addEvent(QStringLiteral("invert"));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QTest::keyClick(&other, Qt::Key_Delete);
    QTest::keyClick(&other, Qt::Key_Space);
    QTest::qWait(50);
    EXPECT_EQ(model->document().choreography().events.size(), 1);
    EXPECT_FALSE(model->transport().isPlaying());

    auto* field = new QLineEdit;
    // Puts a bare text field in place of the editor's view. Space typed there has to land in the
    // text instead of starting the preview.
    window->setContent(field);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Space);
    QTest::qWait(50);
    EXPECT_EQ(field->text(), QStringLiteral(" "));
    EXPECT_FALSE(model->transport().isPlaying());
}

TEST_F(SongEditorKeys, UndoAndRedoWorkOnEitherTabCopyOnlyOnTheChoreographyTab) {
    model->editing().addEvent(QStringLiteral("invert"));
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(model->document().choreography().events.isEmpty());

    model->setSelectedTab(SongDetailTab::midiPlayback);
    // Redo is sent with the MIDI tab current, although the step it brings back is a choreography
    // edit.
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(model->document().choreography().events.size(), 1);
    // Gives copy and duplicate something to act on. Without a selection the next checks would hold
    // for that reason and say nothing about the tab.
    model->selection().setSelectedEventID(model->document().choreography().events.first().id);
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_D, Qt::ControlModifier);
    EXPECT_FALSE(model->editing().clipboard()) << "the MIDI tab leaves copy to others";
    EXPECT_EQ(model->document().choreography().events.size(), 1);

    model->setSelectedTab(SongDetailTab::choreography);
    // The keys are the same as before and the event is still selected; the tab is what makes them
    // act now.
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(model->editing().clipboard());
    QTest::keyClick(window, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(model->document().choreography().events.size(), 2);
}

TEST_F(SongEditorKeys, ControlSSavesIntoTheSetlistAndTheStagePlaysIt) {
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    QTest::qWait(50);
    EXPECT_TRUE(manager.isEditorOpen()) << "nothing to save";

    model->transport().setPlayheadPosition(0);
    model->editing().addEvent(QStringLiteral("invert"));
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return !manager.isEditorOpen(); }));
    ASSERT_TRUE(stored(songA).choreography);
    EXPECT_EQ(stored(songA).choreography->events.size(), 1);

    // The stage's engine starts the saved choreography with the song.
    auto stageEngine = std::make_shared<ChoreographyEngine>();
    links.effectManager = &effects;
    links.choreographyEngine = stageEngine;
    // The engine is new and the test hands it no choreography, so becoming active shows that it
    // got one from the stored song whose note is triggered.
    videoModel.triggerNote(songA.note);
    ASSERT_TRUE(waitUntil([&] { return stageEngine->isActive(); }));
}

// Counts the key presses that reach a widget.
class KeyPressWatch : public QObject {
public:
    // The filter sees events before the widget does. Qt removes it when the watch is destroyed, so
    // the watch may go before the widget.
    explicit KeyPressWatch(QObject& watched) { watched.installEventFilter(this); }
    QList<QKeyCombination> presses;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Qt offers a key as a ShortcutOverride before it sends the press. Counting just KeyPress
        // means that a recorded key really was passed on to the widget.
        if (event->type() == QEvent::KeyPress)
            presses.append(static_cast<QKeyEvent*>(event)->keyCombination());
        // False lets the event go on, so watching does not change how the widget reacts.
        return false;
    }
};

TEST_F(SongEditorKeys, OnTheMidiTabControlShiftZRedoesAndControlCPassesToTheFocusedControl) {
    model->editing().addEvent(QStringLiteral("invert"));
    // Leaves one step on the redo stack for the key to bring back.
    model->document().undo();
    model->setSelectedTab(SongDetailTab::midiPlayback);
    auto* view = qobject_cast<SongEditorView*>(window->content());
    ASSERT_TRUE(view && view->midiPanel() && view->midiPanel()->isVisible());
    QPushButton* learn = view->midiPanel()->triggerLearnButton();
    learn->setFocus();
    ASSERT_TRUE(waitUntil([&] { return learn->hasFocus(); }));

    QTest::keyClick(learn, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(model->document().choreography().events.size(), 1) << "redone";

    model->selection().setSelectedEventID(model->document().choreography().events.first().id);
    // Installed after the redo, so that its key press is not among those recorded.
    KeyPressWatch watch(*learn);
    QTest::keyClick(learn, Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(model->editing().clipboard());
    EXPECT_TRUE(watch.presses.contains(QKeyCombination(Qt::ControlModifier, Qt::Key_C)))
        << "the key goes on to the control in focus";
}

TEST_F(SongEditorKeys, ControlSWithNothingChangedSavesNothing) {
    NotificationCounter setlistChanges({&videoModel.setlist()});
    // The count is compared with its value before the key, so steps written by a needless save
    // would show even if the editor stayed open.
    const qsizetype steps = model->document().history().undoCount();
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    QTest::qWait(50);
    EXPECT_EQ(setlistChanges.count(), 0);
    EXPECT_EQ(model->document().history().undoCount(), steps)
        << "saving writes the tempo as two steps";
    EXPECT_TRUE(manager.isEditorOpen());

    // A name typed and typed back again is no change either.
    model->midiSettings().setEditName(QStringLiteral("Encore"));
    // Unsaved changes are thus a matter of differing values, not of whether somebody has typed.
    model->midiSettings().setEditName(songA.name);
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    QTest::qWait(50);
    EXPECT_EQ(setlistChanges.count(), 0);
    EXPECT_TRUE(manager.isEditorOpen());
}

} // namespace
