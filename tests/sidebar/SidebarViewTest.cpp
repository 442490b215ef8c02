/*
 * Drives a complete sidebar widget with clicks, key strokes, menu actions and synthetic drags,
 * then reads the outcome from the table model, the undo stack and the song model. The fixture
 * hands its own managers and undo stack to the view along with the model it inherits, so a test
 * can act on one side and check the other. Table tests first fill the setlist, then address cells
 * by visible row and column. Tests about effects create their effect manager, and where needed an
 * engine, in the test body and attach them before looking for the rack or card.
 */
#include "sidebar/SidebarView.h"
#include "SidebarModelFixture.h"
#include "effects-ui/EffectCategorySection.h"
#include "effects-ui/EffectRackView.h"
#include "effects-ui/EffectRow.h"
#include "effects-ui/MappingChipView.h"
#include "effects-ui/MidiEffectManagerView.h"
#include "output/OutputWindowManager.h"
#include "output/SyphonOutputManager.h"
#include "panels/CardBox.h"
#include "panels/StatusPanel.h"
#include "platform/HostClock.h"
#include "platform/MainThreadDeleter.h"
#include "render/EffectManager.h"
#include "sidebar/FxRackDisclosure.h"
#include "sidebar/NoteCellEditor.h"
#include "sidebar/OutputDescription.h"
#include "sidebar/QuickAddForm.h"
#include "sidebar/QuickAddView.h"
#include "sidebar/SetlistCellDelegate.h"
#include "sidebar/SetlistEditCommands.h"
#include "sidebar/SetlistSelection.h"
#include "sidebar/SetlistTableModel.h"
#include "sidebar/SetlistTableView.h"
#include "sidebar/SetlistToolbar.h"
#include "sidebar/StatusPill.h"
#include "support/ChoreographyBuilders.h"
#include "triggers/ChoreographyEngine.h"
#include "triggers/MidiEffectEngine.h"
#include "triggers/MidiManager.h"
#include "triggers/TriggerRouter.h"
#include "ui/SymbolIcon.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

// Member order matters here. The sidebar is built by a default member initialiser that passes the
// managers and the undo stack to the view, so it has to be declared after all of them. Being last,
// it is also destroyed first, while everything it was given still exists.
class SidebarViewTest : public SidebarModelFixture {
protected:
    SidebarViewTest() { sidebar->show(); }

    std::unique_ptr<SidebarView> makeSidebar() {
        auto scripted = std::make_unique<ScriptedFileDialogs>();
        // The raw pointer is taken before ownership moves on with the managers. It must not be
        // deleted here, it is good only while those dialogs live, and a second call points it at
        // the newer sidebar's dialogs.
        sidebarDialogs = scripted.get();
        return std::make_unique<SidebarView>(SidebarView::Managers{
            model, midi, router, windowManager, syphon, defaults, &undoStack, std::move(scripted)});
    }
    SetlistTableView& table() { return *sidebar->setlistTable(); }
    SetlistTableModel& rows() { return table().tableModel(); }
    // visualRect answers in viewport coordinates, which is why press sends its click to the
    // viewport and not to the table. Rows are those shown now, so a search changes which song a
    // row number means.
    QPoint cellCentre(int row, int column) {
        return table().visualRect(rows().index(row, column)).center();
    }
    void press(int row, int column) {
        QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, cellCentre(row, column));
    }
    // Compares the whole text and looks at the top level of the menu only; null when no action
    // matches.
    QAction* addMenuAction(const QString& text) {
        for (QAction* action : sidebar->quickAddView()->addButton()->menu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    // Gives the first editor found below the table, or null when none opened. An editor that is
    // closed but not yet deleted would be found as well, so pending deletions must be delivered
    // before opening another one.
    NoteCellEditor* openNoteEditor(int row, int column) {
        table().setFocus();
        table().setCurrentIndex(rows().index(row, column));
        table().edit(rows().index(row, column));
        return table().findChild<NoteCellEditor*>();
    }

    MidiManager midi{defaults};
    TriggerRouter router;
    OutputWindowManager windowManager{defaults};
    SyphonOutputManager syphon{defaults};
    QUndoStack undoStack;
    // Has to stand before the sidebar: makeSidebar sets this pointer, and an initialiser running
    // later would put it back to null.
    ScriptedFileDialogs* sidebarDialogs = nullptr;
    std::unique_ptr<SidebarView> sidebar = makeSidebar();
};

TEST_F(SidebarViewTest, QuickAddPutsAGeneratorInItsOwnRowWithItsBadges) {
    // Watches from before the add until the end of the test, so the last check also covers the
    // mode, arm and preview clicks.
    QSignalSpy resets(&rows(), &QAbstractItemModel::modelReset);
    addMenuAction(QStringLiteral("Plasma"))->trigger();
    ASSERT_EQ(rows().rowCount(), 1);
    EXPECT_EQ(resets.count(), 0); // a row inserted, not the table rebuilt
    EXPECT_EQ(sidebar->quickAddView()->noteField()->text(), QStringLiteral("61"));
    EXPECT_EQ(rows().index(0, SetlistTableModel::sourceColumn).data().toString(),
              QStringLiteral("Plasma"));
    EXPECT_EQ(rows().index(0, SetlistTableModel::stateColumn).data().toString(),
              QStringLiteral("Idle"));
    EXPECT_EQ(rows().index(0, SetlistTableModel::modeColumn).data().toString(),
              QStringLiteral("Loop"));

    // One click on the mode cell flips Loop to 1-shot, and does so through an undoable command.
    press(0, SetlistTableModel::modeColumn);
    EXPECT_EQ(rows().index(0, SetlistTableModel::modeColumn).data().toString(),
              QStringLiteral("1-shot"));
    EXPECT_EQ(undoStack.undoText(), QStringLiteral("Toggle Loop"));

    press(0, SetlistTableModel::stateColumn); // arms it
    EXPECT_EQ(rows().index(0, SetlistTableModel::stateColumn).data().toString(),
              QStringLiteral("Arm"));
    // The cell's text gives the present state while its tooltip names what the next click does,
    // hence Arm beside Disarm.
    EXPECT_EQ(rows().index(0, SetlistTableModel::stateColumn).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Disarm"));

    press(0, SetlistTableModel::actionColumn); // preview: it plays
    EXPECT_EQ(rows().index(0, SetlistTableModel::stateColumn).data().toString(),
              QStringLiteral("Play"));
    // While the preview runs the action cell carries the stop symbol.
    EXPECT_EQ(rows()
                  .index(0, SetlistTableModel::actionColumn)
                  .data(SetlistTableModel::symbolRole)
                  .toString(),
              QStringLiteral("stop.circle.fill"));
    press(0, SetlistTableModel::stateColumn); // refused while it plays
    EXPECT_EQ(rows().index(0, SetlistTableModel::stateColumn).data().toString(),
              QStringLiteral("Play"));
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(SidebarViewTest, ThePlaybackClockLeavesTheTableAlone) {
    setSongs(QStringLiteral("ABC"));
    // Both spies start after the songs are set, so the signals from filling the table are not
    // counted.
    QSignalSpy changes(&rows(), &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&rows(), &QAbstractItemModel::modelReset);
    // Thirty steps from 0 to 29/30 s, tick 15 giving 0.5 s. A table that repainted on each of them
    // would show up in the counts below.
    for (int tick = 0; tick < 30; ++tick)
        model.state().setCurrentTime(tick / 30.0);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(resets.count(), 0);
    model.setlist().setClipState(idOf('B'), ClipState::playing); // one row, not the table
    // Asserted rather than expected, because first() on an empty list is not allowed. One state
    // change may send more than one signal, so only a lower bound is set.
    ASSERT_GE(changes.count(), 1);
    // Argument 0 of dataChanged is the top left index; B is the second of ABC, so row 1.
    EXPECT_EQ(changes.first().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(SidebarViewTest, TheNoteCellWritesOnReturnAndDropsARefusalWhenLeft) {
    setSongs(QStringLiteral("AB"));
    NoteCellEditor* editor = openNoteEditor(0, SetlistTableModel::noteColumn);
    ASSERT_TRUE(editor);
    editor->field()->selectAll();
    // The blanks around the number must not matter: " 64 " is stored as 64.
    QTest::keyClicks(editor->field(), QStringLiteral(" 64 "));
    QTest::keyClick(editor->field(), Qt::Key_Return);
    EXPECT_EQ(model.setlist().song(idOf('A'))->note, 64);
    EXPECT_EQ(undoStack.undoText(), QStringLiteral("Edit Note"));
    // Closing leaves the editor to be deleted later. Without this delivery openNoteEditor could
    // find the old one and the test would type into it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor

    editor = openNoteEditor(0, SetlistTableModel::noteColumn);
    ASSERT_TRUE(editor);
    editor->field()->selectAll();
    // A note held by another song is refused on Return, and the editor stays open with its reason
    // so that the text can be corrected.
    QTest::keyClicks(editor->field(), QStringLiteral("1")); // B's note
    QTest::keyClick(editor->field(), Qt::Key_Return);
    EXPECT_EQ(editor->error(), QStringLiteral("Note in use"));
    EXPECT_TRUE(editor->isVisible());
    QTest::keyClicks(editor->field(), QStringLiteral("2")); // typing takes the error back
    EXPECT_TRUE(editor->error().isEmpty());
    editor->field()->selectAll();
    // Out of range gives a different message from a note in use; here too the model keeps its
    // value.
    QTest::keyClicks(editor->field(), QStringLiteral("999"));
    QTest::keyClick(editor->field(), Qt::Key_Return);
    EXPECT_EQ(editor->error(), QStringLiteral("Invalid (0-127)"));
    // Moving the focus away must not act like Return: the refused 999 is given up and A keeps 64.
    sidebar->setlistToolbar()->searchField()->setFocus(); // leaving drops the text
    QApplication::processEvents();
    EXPECT_EQ(model.setlist().song(idOf('A'))->note, 64);
    // Just the first edit made a command; neither the two refusals nor leaving the field added
    // one.
    EXPECT_EQ(undoStack.count(), 1);
}

TEST_F(SidebarViewTest, TheSelectionKeepsSongsHiddenByTheSearch) {
    setSongs(QStringLiteral("ABC"));
    SetlistToolbar& toolbar = *sidebar->setlistToolbar();
    table().selectRow(1);
    EXPECT_EQ(sidebar->selection().ids(), idsOf(QStringLiteral("B")));
    EXPECT_TRUE(toolbar.armButton()->isEnabled());
    EXPECT_TRUE(toolbar.moveUpButton()->isEnabled());

    // A lower case c finds song C, leaving a single visible row. The selection is kept by song id,
    // so B stays selected although its row is gone.
    toolbar.searchField()->setText(QStringLiteral("c"));
    ASSERT_EQ(rows().rowCount(), 1);
    EXPECT_EQ(sidebar->selection().ids(), idsOf(QStringLiteral("B")));
    EXPECT_FALSE(toolbar.moveUpButton()->isEnabled());
    EXPECT_EQ(toolbar.moveUpButton()->toolTip(), QStringLiteral("Clear search to reorder"));
    // Row 0 is now C, since rows count only what the search shows. Selecting it adds to the hidden
    // B instead of replacing it.
    table().selectRow(0); // C joins, B stays
    EXPECT_EQ(sidebar->selection().ids(), idsOf(QStringLiteral("BC")));
    // Arming was offered for B alone and is not offered for two selected songs.
    EXPECT_FALSE(toolbar.armButton()->isEnabled());

    // Deletes by the ids in the selection, not by the visible rows: B and C go and only A is left.
    toolbar.deleteButton()->click(); // the hidden song goes too
    toolbar.searchField()->clear();
    EXPECT_EQ(names(), QStringLiteral("A"));
    EXPECT_EQ(undoStack.undoText(), QStringLiteral("Delete Songs"));
    // Both songs went in one command, so a single undo brings them back in their old places.
    undoStack.undo();
    EXPECT_EQ(names(), QStringLiteral("ABC"));
    EXPECT_EQ(toolbar.deleteButton()->property(SymbolIcon::symbolNameProperty).toString(),
              QStringLiteral("trash"));
}

TEST_F(SidebarViewTest, TheRowMenuActsOnTheClickedSongAndDeletesTheWholeSet) {
    setSongs(QStringLiteral("ABC"));
    sidebar->selection().setIDs(idsOf(QStringLiteral("AC")));
    // Takes the whole selection and the song that was clicked as separate arguments, as some items
    // act on one and some on the other. The caller owns the menu.
    std::unique_ptr<QMenu> menu(table().rowMenu(idsOf(QStringLiteral("AC")), idOf('C')));
    QStringList items;
    // Separators are actions too and take up an index, so Arm is at 5 and Delete at 8 in the list
    // compared below.
    for (QAction* action : menu->actions())
        items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items, (QStringList{"Edit Choreography", "Edit MIDI Settings", "-", "Preview", "-",
                                  "Arm", "Disarm", "-", "Delete"}));
    // A is selected as well, yet only the clicked C is armed.
    menu->actions().at(5)->trigger(); // Arm
    EXPECT_EQ(model.arming().armedMappingID(), idOf('C'));
    menu->actions().at(8)->trigger(); // Delete, undoable
    EXPECT_EQ(names(), QStringLiteral("B"));
    EXPECT_EQ(sidebar->selection().count(), 0);
    EXPECT_EQ(undoStack.undoText(), QStringLiteral("Delete Songs"));
    // C was the armed song, so deleting it must also clear the arming; otherwise an id without a
    // song would stay armed.
    EXPECT_FALSE(model.arming().armedMappingID());
}

TEST_F(SidebarViewTest, ADropTakesOnlyLocalVideoFiles) {
    // Follows the order of a real drag: the drop is sent only if the enter event was accepted.
    // Returns whether it was.
    const auto drag = [&](const QList<QUrl>& urls) {
        auto* data = new QMimeData;
        data->setUrls(urls);
        QDragEnterEvent enter({10, 10}, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(sidebar->viewport(), &enter);
        // Read before any drop is sent, so the answer is that of the enter event alone.
        const bool isAccepted = enter.isAccepted();
        if (isAccepted) {
            QDropEvent drop({10, 10}, Qt::CopyAction, data, Qt::LeftButton, {});
            QApplication::sendEvent(sidebar->viewport(), &drop);
        }
        // The events only point to the data, so it may be deleted once both have been delivered.
        delete data;
        return isAccepted;
    };
    // Opening for writing creates the files, so the two local URLs point to something that exists.
    QFile text(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    QFile clip(dir.filePath(QStringLiteral("b.mp4")));
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly));

    // Neither item will do: the text file is local but no video, and the .mp4 address is not a
    // local file.
    EXPECT_FALSE(drag(
        {QUrl::fromLocalFile(text.fileName()), QUrl(QStringLiteral("https://example.org/a.mp4"))}));
    EXPECT_EQ(rows().rowCount(), 0);
    // One usable file is enough for the drag to be accepted; the drop then adds b.mp4 and leaves
    // out the text file.
    EXPECT_TRUE(drag({QUrl::fromLocalFile(text.fileName()), QUrl::fromLocalFile(clip.fileName())}));
    ASSERT_EQ(rows().rowCount(), 1);
    EXPECT_EQ(rows().index(0, SetlistTableModel::sourceColumn).data().toString(),
              QStringLiteral("b.mp4"));
    // Exactly one entry over both drags. The first was refused on entering and had no drop, so the
    // entry comes from the second.
    EXPECT_TRUE(logMessages().filter(QStringLiteral("notes.txt")).size() == 1);
}

TEST_F(SidebarViewTest, QuickAddShowsLearnAndTakesTheLearnedNote) {
    QuickAddView& quickAdd = *sidebar->quickAddView();
    // While no learn is running the pill repeats the MIDI manager's last log line.
    EXPECT_EQ(quickAdd.statusPill()->text(), midi.lastLog());
    quickAdd.learnButton()->click();
    EXPECT_TRUE(router.isMidiLearnArmed());
    EXPECT_EQ(quickAdd.statusPill()->text(), QStringLiteral("MIDI Learn: waiting for note…"));
    EXPECT_TRUE(quickAdd.statusPill()->isActive());
    EXPECT_EQ(quickAdd.learnButton()->property(SymbolIcon::symbolNameProperty).toString(),
              QStringLiteral("dot.circle.fill"));
    // Using a learned note also clears it in the router, so that learning 36 again counts as news
    // and fills the field once more.
    for (int round = 0; round < 2; ++round) { // the same note twice
        router.setLastLearnedNote(36);
        EXPECT_EQ(quickAdd.noteField()->text(), QStringLiteral("36"));
        EXPECT_FALSE(router.lastLearnedNote());
        // The field and the form behind it both go back to 1, so a 36 in the second round can only
        // come from the second learn.
        quickAdd.noteField()->setText(QStringLiteral("1"));
        sidebar->quickAdd().setNoteText(QStringLiteral("1"));
    }
    // Looping is on at the start, so one click gives One-shot.
    quickAdd.modeSwitch()->click();
    EXPECT_EQ(quickAdd.modeSwitch()->text(), QStringLiteral("One-shot"));
    EXPECT_FALSE(sidebar->quickAdd().isLoopingSelected());
}

TEST_F(SidebarViewTest, TheFxRackStaysAsItWasLeftAcrossLaunches) {
    EXPECT_FALSE(sidebar->fxRack()->isExpanded());
    sidebar->fxRack()->header()->click();
    EXPECT_TRUE(sidebar->fxRack()->isExpanded());
    // Writes the settings to disk; the second store below reads that same file.
    ASSERT_TRUE(defaults.flush());
    // Ends the first launch. From here on the table and toolbar helpers must not be used, as they
    // go through this pointer.
    sidebar.reset();
    UserDefaults reopened(dir.filePath(QStringLiteral("settings/defaults.json")));
    EXPECT_TRUE(reopened.boolForKey(FxRackDisclosure::expandedKey));
    // Gets nothing but the reopened store, so its expanded state can only come from the saved key.
    FxRackDisclosure rack(reopened);
    EXPECT_TRUE(rack.isExpanded());
}

TEST_F(SidebarViewTest, TheFxRackHoldsTheEffectRackOverTheModelsEffects) {
    // The fixture's sidebar was built while the model had no effect manager, so its rack body is
    // empty.
    EXPECT_EQ(sidebar->fxRack()->body()->findChild<EffectRackView*>(), nullptr);
    const auto effects = makeMainThreadShared<EffectManager>(defaults);
    model.setEffectManager(effects.get());
    // A second sidebar, built once the model has its effects, is the one that holds the rack. It
    // is declared after the manager and so destroyed before it.
    const auto withEffects = makeSidebar();
    auto* rack = withEffects->fxRack()->body()->findChild<EffectRackView*>();
    ASSERT_NE(rack, nullptr);
    EXPECT_GE(rack->minimumHeight(), 400);
    // Rows are pairs of effect id and widget. The first row of the first section is the invert
    // effect, and its checkbox has to reach the manager.
    QCheckBox* invert = rack->sections().front()->rows().front().second->toggle();
    invert->click();
    EXPECT_TRUE(effects->invert().isOn());
}

TEST_F(SidebarViewTest, TheStatusCardShowsTheOutputStateAndWhereTheOutputGoes) {
    StatusPanel* status = sidebar->statusPanel();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->stateLabel(), QStringLiteral("OFF"));
    // From the start, before any screen is chosen (the stored choice is the second screen, and
    // there is one): the line names the main screen, which Go Live covers then.
    ASSERT_EQ(windowManager.selectedScreenIndex(), 1);
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    // Built with the production function, so the test does not depend on this machine's screen
    // name or size. The prefix check below keeps an empty text on both sides from passing.
    const QString mainScreen =
        OutputDescription::text(false, 0, OutputDescription::currentScreens());
    EXPECT_TRUE(mainScreen.startsWith(QStringLiteral("Screen 1 • "))) << mainScreen.toStdString();
    EXPECT_EQ(status->subtitle()->text(), mainScreen);
    EXPECT_FALSE(status->subtitle()->isHidden());
}

TEST_F(SidebarViewTest, TheMidiEffectsCardStandsOverTheFxRackWithItsActivityDot) {
    const auto effects = makeMainThreadShared<EffectManager>(defaults);
    MidiEffectEngine engine{defaults, HostClock::shared()};
    engine.setEffectManager(effects.get());
    sidebar->showMidiEffects(engine, *effects);
    CardBox* card = sidebar->midiEffectsCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->titleText(), QStringLiteral("MIDI Effects"));
    EXPECT_EQ(card->symbolName(), QStringLiteral("bolt.fill"));
    EXPECT_NE(qobject_cast<MidiEffectManagerView*>(card->content()), nullptr);
    const QLayout* column = sidebar->widget()->layout();
    // Neighbouring positions in the column mean the card stands directly above the rack.
    EXPECT_EQ(column->indexOf(card) + 1, column->indexOf(sidebar->fxRack()));
    // Asks whether the dot would show if the card did, so the result does not depend on scrolling
    // or on the window.
    EXPECT_FALSE(card->trailing()->isVisibleTo(card));
    // The dot must light within this call; no events are processed before the check.
    engine.firePreset(engine.presets().front(), 127);
    EXPECT_TRUE(card->trailing()->isVisibleTo(card));
}

// Adding a mapping with the Add button leaves the column where the performer scrolled it, and
// the presets' grid stands whole in the card, not in a little scroll box of its own.
TEST_F(SidebarViewTest, AddingAMappingKeepsTheScrollPositionAndThePresetGridIsWhole) {
    const auto effects = makeMainThreadShared<EffectManager>(defaults);
    MidiEffectEngine engine{defaults, HostClock::shared()};
    engine.setEffectManager(effects.get());
    // Low enough that the column has to scroll; the assertion on the scroll value below relies on
    // it.
    sidebar->resize(450, 500);
    sidebar->showMidiEffects(engine, *effects);
    sidebar->activateWindow();
    // Keyboard focus exists only in an active window, and the last check asks for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(sidebar.get()));
    auto* manager = qobject_cast<MidiEffectManagerView*>(sidebar->midiEffectsCard()->content());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->findChild<QScrollArea*>(), nullptr);
    // Lets the layout settle, as the chips' positions are compared with the card's next.
    QApplication::processEvents();
    CardBox* card = sidebar->midiEffectsCard();
    for (const MappingChipView* chip : manager->presetChips())
        EXPECT_TRUE(card->rect().contains(QRect(chip->mapTo(card, QPoint()), chip->size())));

    sidebar->ensureWidgetVisible(manager->addButton());
    const int scrolled = sidebar->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    QTest::keyClicks(manager->noteField(), QStringLiteral("40"));
    manager->presetPicker()->setCurrentIndex(0);
    // Setting the index from code does not send activated, which Qt keeps for a choice by the
    // user, so the test sends it itself.
    Q_EMIT manager->presetPicker()->activated(0);
    ASSERT_TRUE(manager->addButton()->isEnabled());
    QTest::mouseClick(manager->addButton(), Qt::LeftButton);
    ASSERT_EQ(engine.mappings().size(), 1);
    QApplication::processEvents();
    // The new row takes the empty note's place; the add row stays in view, where it was.
    const QRect addRow(manager->addButton()->mapTo(sidebar->viewport(), QPoint()),
                       manager->addButton()->size());
    EXPECT_TRUE(sidebar->viewport()->rect().contains(addRow));
    // Some movement is allowed, a jump to the top is not: from 300 the bar must stay above 150.
    EXPECT_GT(sidebar->verticalScrollBar()->value(), scrolled / 2);
    EXPECT_TRUE(manager->noteField()->hasFocus());
}

TEST_F(SidebarViewTest, TheRacksAutoBadgesFollowTheRunningChoreography) {
    const auto effects = makeMainThreadShared<EffectManager>(defaults);
    ChoreographyEngine choreography;
    sidebar->showEffectRack(*effects, choreography);
    auto* rack = sidebar->fxRack()->body()->findChild<EffectRackView*>();
    ASSERT_NE(rack, nullptr);
    // Searches the fourth section by id. The cast gives both returns the same type, as a bare
    // nullptr would not match the row pointer.
    const auto strobeRow = [rack] {
        for (const auto& [id, row] : rack->sections().at(3)->rows())
            if (id == QStringLiteral("strobe"))
                return row;
        return static_cast<EffectRow*>(nullptr);
    };
    ASSERT_NE(strobeRow(), nullptr);
    // Asks about the badge's own flag, whatever the state of the rack around it.
    EXPECT_TRUE(strobeRow()->badge()->isHidden());
    // The event starts at 1 s and lasts 2 s, so it covers 1 to 3 s: 1.5 lies inside it and 4 after
    // it.
    choreography.startChoreography(
        ChoreographyBuilders::choreography({ChoreographyBuilders::event("strobe", 1, 2)}),
        *effects);
    choreography.updateChoreography(1.5);
    EXPECT_FALSE(strobeRow()->badge()->isHidden());
    EXPECT_EQ(strobeRow()->badge()->text(), QStringLiteral("AUTO"));
    choreography.updateChoreography(4);
    EXPECT_TRUE(strobeRow()->badge()->isHidden());
}
