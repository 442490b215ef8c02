/*
 * Drives the whole sidebar as a user would, with clicks, keys, drags and pointer moves, over real
 * managers, scripted file dialogs and a settings file in a temporary folder. Input goes to the
 * sidebar's widgets, and the results are read back from the table model, the setlist, the undo
 * stack or the drawn pixels. The fixture builds the managers first and the sidebar last, and shows
 * it before a test body runs. Parts that are made late, such as the effect rack and the MIDI
 * effect manager, are checked both before and after they exist.
 */
#include "setlist-ui/SidebarView.h"
#include "SidebarModelFixture.h"
#include "effects-ui/CameraConfigView.h"
#include "effects-ui/EffectCategorySection.h"
#include "effects-ui/EffectRackView.h"
#include "effects-ui/EffectRow.h"
#include "effects-ui/MappingChipView.h"
#include "effects-ui/MappingRowView.h"
#include "effects-ui/MidiEffectManagerView.h"
#include "output-ui/OutputWindowManager.h"
#include "output/SyphonOutputManager.h"
#include "platform/HostClock.h"
#include "platform/MainThreadDeleter.h"
#include "render/EffectManager.h"
#include "setlist-ui/BadgeHover.h"
#include "setlist-ui/FxRackDisclosure.h"
#include "setlist-ui/HeaderIcon.h"
#include "setlist-ui/LiveGlowOverlay.h"
#include "setlist-ui/NoteCellEditor.h"
#include "setlist-ui/NoteRules.h"
#include "setlist-ui/OutputDescription.h"
#include "setlist-ui/QuickAddForm.h"
#include "setlist-ui/QuickAddView.h"
#include "setlist-ui/SetlistCellDelegate.h"
#include "setlist-ui/SetlistEditCommands.h"
#include "setlist-ui/SetlistMenus.h"
#include "setlist-ui/SetlistSelection.h"
#include "setlist-ui/SetlistTableModel.h"
#include "setlist-ui/SetlistTableView.h"
#include "setlist-ui/SetlistToolbar.h"
#include "setlist-ui/SourceMenu.h"
#include "sources/CustomShaderManager.h"
#include "sources/ISFShaderManager.h"
#include "sources/OverlayManager.h"
#include "status-ui/StatusPanel.h"
#include "support/ChoreographyBuilders.h"
#include "support/FakeCameraBackend.h"
#include "support/PipeWireDaemon.h"
#include "support/ProjectLoading.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"
#include "triggers/ChoreographyEngine.h"
#include "triggers/MidiEffectEngine.h"
#include "triggers/MidiManager.h"
#include "triggers/TriggerRouter.h"
#include "ui/CardBox.h"
#include "ui/StageCardGroupBoxStyle.h"
#include "ui/StageStyle.h"
#include "ui/StatusPill.h"
#include "ui/SymbolIcon.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
#include <QToolTip>
#include <QUndoStack>

// The order of the members matters: the sidebar is built from the managers and the undo stack
// above it, and is destroyed before them.
class SidebarViewTest : public SidebarModelFixture {
protected:
    SidebarViewTest() { sidebar->show(); }

    // The sidebar takes over the dialogs, and sidebarDialogs keeps a plain pointer to them for the
    // menus that tests build themselves. These are not the model's dialogs, which the base fixture
    // keeps in dialogs.
    std::unique_ptr<SidebarView> makeSidebar() {
        auto scripted = std::make_unique<ScriptedFileDialogs>();
        sidebarDialogs = scripted.get();
        return std::make_unique<SidebarView>(SidebarView::Managers{
            model, midi, router, windowManager, syphon, *effects, overlays, choreography,
            midiEffects, customShaders, isfShaders, defaults, &undoStack, std::move(scripted)});
    }
    SetlistTableView& table() { return *sidebar->setlistTable(); }
    SetlistTableModel& rows() { return table().tableModel(); }
    // In viewport coordinates, so events for this point must go to the viewport and not to the
    // table. The row must exist and be shown, or the rectangle is empty.
    QPoint cellCentre(int row, int column) {
        return table().visualRect(rows().index(row, column)).center();
    }
    void press(int row, int column) {
        QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, cellCentre(row, column));
    }
    // Looks the action up afresh on each call, because the menu's contents change as kernels come
    // and go. A null result means that the text is not offered.
    QAction* addMenuAction(const QString& text) {
        for (QAction* action : sidebar->quickAddView()->addButton()->menu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    // Returns the first editor found below the table, or null if none opened. An earlier editor
    // that is closed but not yet deleted could be found instead, so it has to be gone before the
    // next call.
    NoteCellEditor* openNoteEditor(int row, int column) {
        table().setFocus();
        table().setCurrentIndex(rows().index(row, column));
        table().edit(rows().index(row, column));
        return table().findChild<NoteCellEditor*>();
    }

    MidiManager midi{defaults};
    SyphonOutputManager syphon{defaults, model.eventLog()};
    // Holds the address of the manager above and is handed to the window manager below, so it has
    // to stand between them.
    OutputLinks outputLinks{nullptr, &syphon};
    OutputWindowManager windowManager{defaults, model, outputLinks};
    std::shared_ptr<EffectManager> effects = makeMainThreadShared<EffectManager>(defaults);
    OverlayManager overlays{defaults, std::make_unique<FakeCameraBackend>()};
    ChoreographyEngine choreography;
    MidiEffectEngine midiEffects{defaults, HostClock::shared(), model.eventLog()};
    TriggerRouter router{&model, &midiEffects};
    CustomShaderManager customShaders;
    ISFShaderManager isfShaders;
    QUndoStack undoStack;
    // Must stay above the sidebar: makeSidebar() sets this pointer while the sidebar is being
    // initialised, and an initialiser that ran later would put it back to null.
    ScriptedFileDialogs* sidebarDialogs = nullptr;
    std::unique_ptr<SidebarView> sidebar = makeSidebar();
};

TEST_F(SidebarViewTest, QuickAddPutsAGeneratorInItsOwnRowWithItsBadges) {
    // Watches for resets from before the first song is added until the end, so that neither the
    // insertion nor the later presses may rebuild the table.
    QSignalSpy resets(&rows(), &QAbstractItemModel::modelReset);
    addMenuAction(QStringLiteral("Plasma"))->trigger();
    ASSERT_EQ(rows().rowCount(), 1);
    EXPECT_EQ(resets.count(), 0); // a row inserted, not the table rebuilt
    // The song took note 60, and the field has moved on to the next one.
    EXPECT_EQ(sidebar->quickAddView()->noteField()->text(), QStringLiteral("61"));
    EXPECT_EQ(rows().index(0, SetlistTableModel::sourceColumn).data().toString(),
              QStringLiteral("Plasma"));
    EXPECT_EQ(rows().index(0, SetlistTableModel::stateColumn).data().toString(),
              QStringLiteral("Idle"));
    EXPECT_EQ(rows().index(0, SetlistTableModel::modeColumn).data().toString(),
              QStringLiteral("Loop"));

    press(0, SetlistTableModel::modeColumn);
    EXPECT_EQ(rows().index(0, SetlistTableModel::modeColumn).data().toString(),
              QStringLiteral("1-shot"));
    EXPECT_EQ(undoStack.undoText(), QStringLiteral("Toggle Loop"));

    // The badge names the state, while its tooltip names what a press would do next, which is why
    // an armed song reads "Arm" with the tip "Disarm".
    press(0, SetlistTableModel::stateColumn); // arms it
    EXPECT_EQ(rows().index(0, SetlistTableModel::stateColumn).data().toString(),
              QStringLiteral("Arm"));
    EXPECT_EQ(rows().index(0, SetlistTableModel::stateColumn).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Disarm"));

    press(0, SetlistTableModel::actionColumn); // preview: it plays
    EXPECT_EQ(rows().index(0, SetlistTableModel::stateColumn).data().toString(),
              QStringLiteral("Play"));
    EXPECT_EQ(rows()
                  .index(0, SetlistTableModel::actionColumn)
                  .data(SetlistTableModel::symbolRole)
                  .toString(),
              QStringLiteral("stop.circle.fill"));
    // The press must leave the state at "Play": a playing song is not armed from its badge.
    press(0, SetlistTableModel::stateColumn); // refused while it plays
    EXPECT_EQ(rows().index(0, SetlistTableModel::stateColumn).data().toString(),
              QStringLiteral("Play"));
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(SidebarViewTest, ThePlaybackClockLeavesTheTableAlone) {
    setSongs(QStringLiteral("ABC"));
    QSignalSpy changes(&rows(), &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&rows(), &QAbstractItemModel::modelReset);
    // Thirty ticks stand for one second of playback. A table that listened to the clock would
    // report changes here.
    for (int tick = 0; tick < 30; ++tick)
        model.state().setCurrentTime(tick / 30.0);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(resets.count(), 0);
    model.setlist().setClipState(idOf('B'), ClipState::playing); // one row, not the table
    // At least one change and not exactly one, since a single state may be announced in several
    // signals; the first must point at B's row.
    ASSERT_GE(changes.count(), 1);
    EXPECT_EQ(changes.first().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(SidebarViewTest, TheNoteCellWritesOnReturnAndDropsARefusalWhenLeft) {
    setSongs(QStringLiteral("AB"));
    NoteCellEditor* editor = openNoteEditor(0, SetlistTableModel::noteColumn);
    ASSERT_TRUE(editor);
    editor->field()->selectAll();
    // The spaces around the number are dropped before it is read.
    QTest::keyClicks(editor->field(), QStringLiteral(" 64 "));
    QTest::keyClick(editor->field(), Qt::Key_Return);
    EXPECT_EQ(model.setlist().song(idOf('A'))->note, 64);
    EXPECT_EQ(undoStack.undoText(), QStringLiteral("Edit Note"));
    // The closed editor waits for a deferred delete. It is carried out here so that
    // openNoteEditor() finds the new editor and not the old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor

    editor = openNoteEditor(0, SetlistTableModel::noteColumn);
    ASSERT_TRUE(editor);
    editor->field()->selectAll();
    QTest::keyClicks(editor->field(), QStringLiteral("1")); // B's note
    QTest::keyClick(editor->field(), Qt::Key_Return);
    EXPECT_EQ(editor->error(), QStringLiteral("Note in use"));
    EXPECT_TRUE(editor->isVisible());
    // The text is now "12". The error belongs to the refused text, so it goes with the next key
    // and does not wait for another Return.
    QTest::keyClicks(editor->field(), QStringLiteral("2")); // typing takes the error back
    EXPECT_TRUE(editor->error().isEmpty());
    editor->field()->selectAll();
    QTest::keyClicks(editor->field(), QStringLiteral("999"));
    QTest::keyClick(editor->field(), Qt::Key_Return);
    EXPECT_EQ(editor->error(), QStringLiteral("Invalid (0-127)"));
    sidebar->setlistToolbar()->searchField()->setFocus(); // leaving drops the text
    // Lets the events that follow the change of focus run before the note is read.
    QApplication::processEvents();
    EXPECT_EQ(model.setlist().song(idOf('A'))->note, 64);
    // The one step is the edit to 64; the two refused entries and the dropped text added none.
    EXPECT_EQ(undoStack.count(), 1);
}

// Each collision's sentence, as the pointer resting on the cell shows it and as accessibility
// reads it; the Note cell's follows the note being typed.
TEST_F(SidebarViewTest, TheWarningTriangleOfANoteCellSaysWhy) {
    // The songs start on the notes 0, 1 and 2. The edits below then make A collide with the global
    // stop note, B's stop note with C's trigger, and C's stop note with both A's trigger and the
    // global stop note.
    setSongs(QStringLiteral("ABC"));
    model.settings().setGlobalStopNote(36);
    model.editor().setNote(idOf('A'), 36);
    model.editor().setStopNote(idOf('B'), 2);  // C's trigger note
    model.editor().setStopNote(idOf('C'), 36); // the global stop note
    // Shows a placeholder tip first, so that a sentence left over from the cell before cannot pass
    // for this cell's answer. The help event is sent directly, which spares the wait for the
    // pointer to rest. A placeholder still showing counts as no tip.
    const auto helpText = [&](int row, int column) {
        const QString none = QStringLiteral("(none)"); // stays when the cell offers nothing
        QToolTip::showText(table().viewport()->mapToGlobal(QPoint()), none);
        const QPoint at = cellCentre(row, column);
        QHelpEvent help(QEvent::ToolTip, at, table().viewport()->mapToGlobal(at));
        QApplication::sendEvent(table().viewport(), &help);
        return QToolTip::text() == none ? QString() : QToolTip::text();
    };
    // Reads the cells through the table's accessibility interface, the way a screen reader reaches
    // them, to compare with the tooltip.
    QAccessibleTableInterface* cells =
        QAccessible::queryAccessibleInterface(&table())->tableInterface();
    ASSERT_TRUE(cells);
    const auto description = [&](int row, int column) {
        return cells->cellAt(row, column)->text(QAccessible::Description);
    };
    struct Case {
        int row, column;
        QString sentence;
    };
    const auto check = [&](const QList<Case>& cases) {
        for (const Case& row : cases) {
            // Puts row and column into one number, the row in the tens, to tell which cell failed.
            SCOPED_TRACE(row.row * 10 + row.column);
            EXPECT_EQ(helpText(row.row, row.column), row.sentence);
            EXPECT_EQ(description(row.row, row.column), row.sentence);
        }
    };
    check({
        {0, SetlistTableModel::noteColumn, NoteRules::globalStopWarning},
        {1, SetlistTableModel::stopColumn, NoteRules::stopMatchesTriggerWarning},
        {1, SetlistTableModel::noteColumn, {}},
        // 36 is A's trigger note too
        {2, SetlistTableModel::stopColumn,
         NoteRules::stopMatchesTriggerWarning + ' ' + NoteRules::stopMatchesGlobalWarning},
    });
    // A's new note takes C's stop triangle away: C's row is drawn again, not only A's.
    QSignalSpy changes(&rows(), &QAbstractItemModel::dataChanged);
    // Frees note 36: A loses its own warning, and C's stop note now collides with the global stop
    // note alone.
    model.editor().setNote(idOf('A'), 0);
    const QModelIndex stopOfC = rows().index(2, SetlistTableModel::stopColumn);
    // A change is announced as a rectangle from its top left to its bottom right cell, so the cell
    // is looked for inside each range and not just at its corners.
    EXPECT_TRUE(std::any_of(changes.cbegin(), changes.cend(), [&](const QList<QVariant>& change) {
        return QItemSelectionRange(change.at(0).toModelIndex(), change.at(1).toModelIndex())
            .contains(stopOfC);
    }));
    check({
        {0, SetlistTableModel::noteColumn, {}},
        {2, SetlistTableModel::stopColumn, NoteRules::stopMatchesGlobalWarning},
    });

    NoteCellEditor* editor = openNoteEditor(1, SetlistTableModel::noteColumn);
    ASSERT_TRUE(editor);
    // B's note 1 collides with nothing, so the editor opens without a triangle.
    EXPECT_TRUE(editor->warningSymbol()->isHidden());
    editor->field()->selectAll();
    QTest::keyClicks(editor->field(), QStringLiteral("36"));
    EXPECT_FALSE(editor->warningSymbol()->isHidden()); // before any commit
    EXPECT_EQ(editor->warningSymbol()->toolTip(), NoteRules::globalStopWarning);
    EXPECT_EQ(editor->warningSymbol()->accessibleDescription(), NoteRules::globalStopWarning);
    // Leaves "3", which is no song's note and no stop note, so the triangle goes while the text is
    // still being typed.
    QTest::keyClick(editor->field(), Qt::Key_Backspace);
    EXPECT_TRUE(editor->warningSymbol()->isHidden());
}

// The selection belongs to the songs and not to the visible rows. A search that hides B must
// neither drop it from the selection nor shield it from a delete.
TEST_F(SidebarViewTest, TheSelectionKeepsSongsHiddenByTheSearch) {
    setSongs(QStringLiteral("ABC"));
    SetlistToolbar& toolbar = *sidebar->setlistToolbar();
    table().selectRow(1);
    EXPECT_EQ(sidebar->selection().ids(), idsOf(QStringLiteral("B")));
    EXPECT_TRUE(toolbar.armButton()->isEnabled());
    EXPECT_TRUE(toolbar.moveUpButton()->isEnabled());

    toolbar.searchField()->setText(QStringLiteral("c"));
    ASSERT_EQ(rows().rowCount(), 1);
    EXPECT_EQ(sidebar->selection().ids(), idsOf(QStringLiteral("B")));
    EXPECT_FALSE(toolbar.moveUpButton()->isEnabled());
    EXPECT_EQ(toolbar.moveUpButton()->toolTip(), QStringLiteral("Clear search to reorder"));
    // The filtered table has a single row, so row 0 is C here. Selecting it adds to the hidden
    // part of the selection, and with two songs selected arming is off.
    table().selectRow(0); // C joins, B stays
    EXPECT_EQ(sidebar->selection().ids(), idsOf(QStringLiteral("BC")));
    EXPECT_FALSE(toolbar.armButton()->isEnabled());

    // Removes B and C, although only C is in view; the undo then brings both back.
    toolbar.deleteButton()->click(); // the hidden song goes too
    toolbar.searchField()->clear();
    EXPECT_EQ(names(), QStringLiteral("A"));
    EXPECT_EQ(undoStack.undoText(), QStringLiteral("Delete Songs"));
    undoStack.undo();
    EXPECT_EQ(names(), QStringLiteral("ABC"));
    EXPECT_EQ(toolbar.deleteButton()->property(SymbolIcon::symbolNameProperty).toString(),
              QStringLiteral("trash"));
}

TEST_F(SidebarViewTest, TheRowMenuActsOnTheClickedSongAndDeletesTheWholeSet) {
    setSongs(QStringLiteral("ABC"));
    sidebar->selection().setIDs(idsOf(QStringLiteral("AC")));
    // The menu gets both the selected set and the song under the pointer. The caller owns the menu
    // it gets back.
    std::unique_ptr<QMenu> menu(table().rowMenu(idsOf(QStringLiteral("AC")), idOf('C')));
    QStringList items;
    for (QAction* action : menu->actions())
        items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items, (QStringList{"Edit Choreography", "Edit MIDI Settings", "-", "Preview", "-",
                                  "Arm", "Disarm", "-", "Delete"}));
    // The index counts the dividers in the list above: Arm is at 5 and Delete at 8. Arm takes the
    // clicked C alone, while Delete takes A and C.
    menu->actions().at(5)->trigger(); // Arm
    EXPECT_EQ(model.arming().armedMappingID(), idOf('C'));
    menu->actions().at(8)->trigger(); // Delete, undoable
    EXPECT_EQ(names(), QStringLiteral("B"));
    EXPECT_EQ(sidebar->selection().count(), 0);
    EXPECT_EQ(undoStack.undoText(), QStringLiteral("Delete Songs"));
    // C was armed when it was deleted, so the arming must go with it.
    EXPECT_FALSE(model.arming().armedMappingID());
}

TEST_F(SidebarViewTest, ADropTakesOnlyLocalVideoFiles) {
    // Plays the two halves of a drag: the drop is sent only if the enter event was accepted. The
    // data is deleted here, since no real drag owns it.
    const auto drag = [&](const QList<QUrl>& urls) {
        auto* data = new QMimeData;
        data->setUrls(urls);
        QDragEnterEvent enter({10, 10}, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(sidebar->viewport(), &enter);
        const bool isAccepted = enter.isAccepted();
        if (isAccepted) {
            QDropEvent drop({10, 10}, Qt::CopyAction, data, Qt::LeftButton, {});
            QApplication::sendEvent(sidebar->viewport(), &drop);
        }
        delete data;
        return isAccepted;
    };
    // Opening for writing creates the files, so both exist on disk, though empty.
    QFile text(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    QFile clip(dir.filePath(QStringLiteral("b.mp4")));
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly));

    // Neither is a local video: one is a local text file and the other a remote address. The drag
    // is refused as a whole and no row appears.
    EXPECT_FALSE(drag(
        {QUrl::fromLocalFile(text.fileName()), QUrl(QStringLiteral("https://example.org/a.mp4"))}));
    EXPECT_EQ(rows().rowCount(), 0);
    // One usable file is enough for the drag to be accepted. The text file is then left out, with
    // one log message that names it.
    EXPECT_TRUE(drag({QUrl::fromLocalFile(text.fileName()), QUrl::fromLocalFile(clip.fileName())}));
    ASSERT_EQ(rows().rowCount(), 1);
    EXPECT_EQ(rows().index(0, SetlistTableModel::sourceColumn).data().toString(),
              QStringLiteral("b.mp4"));
    EXPECT_TRUE(logMessages().filter(QStringLiteral("notes.txt")).size() == 1);
}

TEST_F(SidebarViewTest, QuickAddShowsLearnAndTakesTheLearnedNote) {
    QuickAddView& quickAdd = *sidebar->quickAddView();
    // Until Learn is armed, the pill repeats the MIDI manager's last log line.
    EXPECT_EQ(quickAdd.statusPill()->text(), midi.lastLog());
    quickAdd.learnButton()->click();
    EXPECT_TRUE(router.isMidiLearnArmed());
    EXPECT_EQ(quickAdd.statusPill()->text(), QStringLiteral("MIDI Learn: waiting for note…"));
    EXPECT_TRUE(quickAdd.statusPill()->isActive());
    EXPECT_EQ(quickAdd.learnButton()->property(SymbolIcon::symbolNameProperty).toString(),
              QStringLiteral("dot.circle.fill"));
    // The router's learned note must be empty again after it was taken. If it stayed at 36, a
    // second 36 would be no change and would not reach the field.
    for (int round = 0; round < 2; ++round) { // the same note twice
        router.setLastLearnedNote(36);
        EXPECT_EQ(quickAdd.noteField()->text(), QStringLiteral("36"));
        EXPECT_FALSE(router.lastLearnedNote());
        // Sets both the field and the form behind it to another note, so that the second round has
        // something to overwrite.
        quickAdd.noteField()->setText(QStringLiteral("1"));
        sidebar->quickAdd().setNoteText(QStringLiteral("1"));
    }
    quickAdd.modeSwitch()->click();
    EXPECT_EQ(quickAdd.modeSwitch()->text(), QStringLiteral("One-shot"));
    EXPECT_FALSE(sidebar->quickAdd().isLoopingSelected());
}

TEST_F(SidebarViewTest, TheFxRackStaysAsItWasLeftAcrossLaunches) {
    EXPECT_FALSE(sidebar->fxRack()->isExpanded());
    sidebar->fxRack()->header()->click();
    EXPECT_TRUE(sidebar->fxRack()->isExpanded());
    // Writes the settings to disk, because the second UserDefaults below reads the file and shares
    // nothing with the first.
    ASSERT_TRUE(defaults.flush());
    // The old sidebar is gone before the file is read, so the expanded state can come from nowhere
    // but the stored setting.
    sidebar.reset();
    UserDefaults reopened(dir.filePath(QStringLiteral("settings/defaults.json")));
    EXPECT_TRUE(reopened.boolForKey(FxRackDisclosure::expandedKey));
    FxRackDisclosure rack(reopened);
    EXPECT_TRUE(rack.isExpanded());
}

TEST_F(SidebarViewTest, TheFxRackHoldsTheEffectRackOverTheEffectsWithTheCameraSheet) {
    // Opening the rack comes first: it is made at the first opening, and effectRack() is null
    // until then.
    sidebar->fxRack()->header()->click();
    EffectRackView* rack = sidebar->effectRack();
    ASSERT_NE(rack, nullptr);
    EXPECT_EQ(sidebar->fxRack()->body()->findChild<EffectRackView*>(), rack);
    EXPECT_GE(rack->minimumHeight(), 400);
    // Relies on Invert being the first row of the first section. The click must reach the effect
    // itself, not just the box.
    QCheckBox* invert = rack->sections().front()->rows().front().second->toggle();
    invert->click();
    EXPECT_TRUE(effects->effect<InvertEffect>().isOn());

    // The sixth section holds the overlays, and its last row is the camera; the id is checked
    // first because the gear is reached by position.
    const auto& overlayRows = rack->sections().at(5)->rows();
    ASSERT_EQ(overlayRows.back().first, QStringLiteral("camera"));
    QToolButton* gear = overlayRows.back().second->settingsButton();
    ASSERT_NE(gear, nullptr);
    gear->click();
    auto* sheet = rack->findChild<CameraConfigView*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    // Closes the sheet that the gear opened, so it does not stay open past the test.
    sheet->reject();
}

TEST_F(SidebarViewTest, TheStatusCardShowsTheOutputStateAndWhereTheOutputGoes) {
    StatusPanel* status = sidebar->statusPanel();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->stateLabel(), QStringLiteral("OFF"));
    // From the start, before any screen is chosen (the stored choice is the second screen, and
    // there is one): the line names the main screen, which Go Live covers then.
    ASSERT_EQ(windowManager.selectedScreenIndex(), 1);
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    // The expected line is built by the same function the sidebar's text comes from, with screen
    // index 0, which reads as "Screen 1".
    const QString mainScreen =
        OutputDescription::text(false, 0, OutputDescription::currentScreens());
    EXPECT_TRUE(mainScreen.startsWith(QStringLiteral("Screen 1 • "))) << mainScreen.toStdString();
    EXPECT_EQ(status->subtitle()->text(), mainScreen);
    EXPECT_FALSE(status->subtitle()->isHidden());
}

TEST_F(SidebarViewTest, TheMidiEffectsCardStandsOverTheFxRackWithItsActivityDot) {
    // The engine gets its effects before the manager view is made and before a preset is fired.
    midiEffects.setEffectManager(effects.get());
    sidebar->makeMidiEffectManager();
    CardBox* card = sidebar->midiEffectsCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->titleText(), QStringLiteral("MIDI Effects"));
    EXPECT_EQ(card->symbolName(), QStringLiteral("bolt.fill"));
    EXPECT_NE(qobject_cast<MidiEffectManagerView*>(card->content()), nullptr);
    const QLayout* column = sidebar->widget()->layout();
    // The card sits directly before the FX Rack in the column's layout.
    EXPECT_EQ(column->indexOf(card) + 1, column->indexOf(sidebar->fxRack()));
    // isVisibleTo() asks whether the dot would show if the card did, so the answer does not depend
    // on whether the card itself is on screen.
    EXPECT_FALSE(card->trailing()->isVisibleTo(card));
    midiEffects.firePreset(midiEffects.presets().front(), 127);
    EXPECT_TRUE(card->trailing()->isVisibleTo(card));
}

// The card's manager is made after the sidebar (once the window's content has painted): it shows
// the mappings and the playing presets as they are by then, and is made once.
TEST_F(SidebarViewTest, TheMidiEffectManagerMadeLaterShowsWhatTheEngineHoldsByThen) {
    midiEffects.setEffectManager(effects.get());
    CardBox* card = sidebar->midiEffectsCard();
    EXPECT_EQ(card->content(), nullptr);
    const MidiEffectPreset preset = midiEffects.presets().front();
    // One mapping on note 40 and one fired preset, both set while no view exists that could have
    // heard of them.
    midiEffects.setMappings({{QUuid::createUuid(), 40, preset.id, {}}});
    midiEffects.firePreset(preset, 127);

    sidebar->makeMidiEffectManager();
    auto* manager = qobject_cast<MidiEffectManagerView*>(card->content());
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->mappingRows().size(), 1);
    EXPECT_EQ(manager->mappingRows().front()->noteField()->text(), QStringLiteral("40"));
    EXPECT_EQ(manager->presetChips().size(), midiEffects.presets().size());
    EXPECT_TRUE(card->trailing()->isVisibleTo(card));
    // A second call must keep the first manager; a new one would be a different pointer.
    sidebar->makeMidiEffectManager();
    EXPECT_EQ(card->content(), manager);
}

// Adding a mapping with the Add button leaves the column where the performer scrolled it, and
// the presets' grid stands whole in the card, not in a little scroll box of its own.
TEST_F(SidebarViewTest, AddingAMappingKeepsTheScrollPositionAndThePresetGridIsWhole) {
    midiEffects.setEffectManager(effects.get());
    sidebar->makeMidiEffectManager();
    // Small enough for the column to be taller than the view, without which there would be no
    // scroll position to keep.
    sidebar->resize(450, 500);
    sidebar->activateWindow();
    // Keyboard focus needs an active window, and the last check of this test asks where the focus
    // is.
    ASSERT_TRUE(QTest::qWaitForWindowActive(sidebar.get()));
    auto* manager = qobject_cast<MidiEffectManagerView*>(sidebar->midiEffectsCard()->content());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->findChild<QScrollArea*>(), nullptr);
    QApplication::processEvents();
    CardBox* card = sidebar->midiEffectsCard();
    // Maps each chip into the card's coordinates, since a chip's own position is relative to its
    // parent. A chip cut off at the card's edge would fail here.
    for (const MappingChipView* chip : manager->presetChips())
        EXPECT_TRUE(card->rect().contains(QRect(chip->mapTo(card, QPoint()), chip->size())));

    sidebar->ensureWidgetVisible(manager->addButton());
    const int scrolled = sidebar->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    QTest::keyClicks(manager->noteField(), QStringLiteral("40"));
    manager->presetPicker()->setCurrentIndex(0);
    // Setting the index from code does not emit activated(), which a combo box sends for a user's
    // choice, so it is sent by hand.
    Q_EMIT manager->presetPicker()->activated(0);
    ASSERT_TRUE(manager->addButton()->isEnabled());
    QTest::mouseClick(manager->addButton(), Qt::LeftButton);
    ASSERT_EQ(midiEffects.mappings().size(), 1);
    // Lets the layout make room for the new row before positions are measured.
    QApplication::processEvents();
    // The new row takes the empty note's place; the add row stays in view, where it was.
    const QRect addRow(manager->addButton()->mapTo(sidebar->viewport(), QPoint()),
                       manager->addButton()->size());
    EXPECT_TRUE(sidebar->viewport()->rect().contains(addRow));
    // A jump to the top would give 0. Half the old value leaves room for a small shift as the
    // contents change height.
    EXPECT_GT(sidebar->verticalScrollBar()->value(), scrolled / 2);
    EXPECT_TRUE(manager->noteField()->hasFocus());
}

namespace {

// Finds the row by its id within the fourth section, and returns null if that section has no such
// row.
EffectRow* strobeRow(EffectRackView& rack) {
    for (const auto& [id, row] : rack.sections().at(3)->rows())
        if (id == QStringLiteral("strobe"))
            return row;
    return nullptr;
}

} // namespace

TEST_F(SidebarViewTest, TheRacksAutoBadgesFollowTheRunningChoreography) {
    // Makes the effect rack, so that it is already there when the choreography starts. The
    // opposite order has a test of its own below.
    sidebar->fxRack()->setExpanded(true);
    EffectRow* strobe = strobeRow(*sidebar->effectRack());
    ASSERT_NE(strobe, nullptr);
    EXPECT_TRUE(strobe->badge()->isHidden());
    choreography.startChoreography(
        ChoreographyBuilders::choreography({ChoreographyBuilders::event("strobe", 1, 2)}),
        *effects);
    // 1.5 falls within the strobe event, which starts at 1, and the later 4 lies past it. The
    // badge must come and go with these updates alone.
    choreography.updateChoreography(1.5);
    EXPECT_FALSE(strobe->badge()->isHidden());
    EXPECT_EQ(strobe->badge()->text(), QStringLiteral("AUTO"));
    choreography.updateChoreography(4);
    EXPECT_TRUE(strobe->badge()->isHidden());
}

// A collapsed FX Rack makes its effect rack when it is first opened: the rack then shows what
// already runs, follows the choreography from there, and is the same rack at the next opening.
TEST_F(SidebarViewTest, TheEffectRackIsMadeWhenTheFxRackFirstOpensAndShowsWhatAlreadyRuns) {
    ASSERT_FALSE(sidebar->fxRack()->isExpanded());
    // Asked in two ways: the sidebar knows of no rack, and none exists among its children.
    EXPECT_EQ(sidebar->effectRack(), nullptr);
    EXPECT_EQ(sidebar->findChild<EffectRackView*>(), nullptr);
    // The choreography and the Invert effect are both running before there is a rack, so it cannot
    // learn of them from a change signal and has to read their state when it is made.
    choreography.startChoreography(
        ChoreographyBuilders::choreography({ChoreographyBuilders::event("strobe", 1, 2)}),
        *effects);
    choreography.updateChoreography(1.5);
    effects->effect<InvertEffect>().setIsOn(true);

    sidebar->fxRack()->header()->click();
    EffectRackView* rack = sidebar->effectRack();
    ASSERT_NE(rack, nullptr);
    EffectRow* strobe = strobeRow(*rack);
    ASSERT_NE(strobe, nullptr);
    EXPECT_FALSE(strobe->badge()->isHidden());
    EXPECT_TRUE(rack->sections().front()->rows().front().second->toggle()->isChecked());
    // The rack was made in the middle of the event and must still notice its end.
    choreography.updateChoreography(4);
    EXPECT_TRUE(strobe->badge()->isHidden());

    // Closes and opens the rack again: the same object must return, and no second one may be left
    // among the children.
    sidebar->fxRack()->header()->click();
    sidebar->fxRack()->header()->click();
    EXPECT_EQ(sidebar->effectRack(), rack);
    EXPECT_EQ(sidebar->findChildren<EffectRackView*>().size(), 1);
}

// The glow lights the column just outside the card's edge, in the output's colour, and eases in
// and out; off, the column is as it was.
TEST_F(SidebarViewTest, TheLiveGlowLightsTheStatusCardWhileTheOutputIsLive) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sidebar.get()));
    QWidget* column = sidebar->widget();
    // The drawn card's rectangle within the group box, in the column's coordinates; its top edge
    // is where the strip to be measured ends.
    const QRect card = StageCardGroupBoxStyle::cardRect(sidebar->statusCard()->geometry());
    // The light just above the card's top edge: red, green and blue summed over a short strip.
    struct Light {
        int red = 0, green = 0, blue = 0;
        // Lets the light after the fade be compared with the unlit one exactly, colour by colour.
        bool operator==(const Light&) const = default;
    };
    // Draws the column afresh on each call and sums the eight pixels above the middle of the
    // card's top edge.
    const auto shown = [&] {
        const QImage drawn = column->grab().toImage();
        Light light;
        for (int y = card.top() - 8; y < card.top(); ++y) {
            const QColor pixel = drawn.pixelColor(card.center().x(), y);
            light.red += pixel.red();
            light.green += pixel.green();
            light.blue += pixel.blue();
        }
        return light;
    };
    // Taken before the output starts. The later checks look at the gain over this, so the colour
    // of the background drops out.
    const Light unlit = shown();
    LiveGlowOverlay& glow = *sidebar->liveGlow();
    EXPECT_EQ(glow.shownLevel(), 0);
    const auto toggleOutput = [&] { windowManager.toggleOutput(); };

    toggleOutput(); // live on the display
    ASSERT_TRUE(windowManager.isOutputVisible());
    // Read right after the toggle, before the animation can have finished; a glow that jumped to
    // full would already be at 1.
    EXPECT_LT(glow.shownLevel(), 1); // it eases in
    ASSERT_TRUE(waitUntil([&] { return glow.shownLevel() == 1; }));
    const Light red = shown();
    // The sum covers eight pixels, so 40 means an average gain of 5 for each. The second check
    // asks for red to gain more than twice as much as blue.
    EXPECT_GT(red.red - unlit.red, 40);
    EXPECT_GT(red.red - unlit.red, 2 * (red.blue - unlit.blue));

    toggleOutput();
    EXPECT_GT(glow.shownLevel(), 0); // it eases out
    ASSERT_TRUE(waitUntil([&] { return glow.shownLevel() == 0; }));
    EXPECT_EQ(shown(), unlit);

    PipeWireDaemon daemon; // sharing alone goes live only with a share to feed
    // The live display part has been checked by now, so a machine without PipeWire skips just the
    // sharing part.
    if (!daemon.isRunning())
        GTEST_SKIP() << "PipeWire is not available here";
    syphon.setIsEnabled(true); // one display: the picture is only shared
    toggleOutput();
    ASSERT_TRUE(windowManager.isSyphonOnly());
    ASSERT_TRUE(waitUntil([&] { return glow.shownLevel() == 1; }));
    const Light accent = shown();
    EXPECT_GT(accent.blue - unlit.blue, 40);
    // A shared picture glows in the accent, where blue gains more than red, in contrast to the red
    // of the live display.
    EXPECT_GT(accent.blue - unlit.blue, accent.red - unlit.red);
    // Stops the output while the daemon still runs: the daemon is a local and is destroyed before
    // the fixture's managers.
    toggleOutput();
}

// A project written by hand names its videos without bookmarks: only the one whose file cannot
// be opened (its drive not mounted yet) needs access.
TEST_F(SidebarViewTest, TheFileAccessBannerCountsTheVideosThatCannotBeOpenedAndGrantsAccess) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Show")));
    QJsonArray songs;
    for (const QString& name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
        const QString path = dir.filePath(QStringLiteral("Show/%1.mp4").arg(name));
        // The video "c" is named in the project but not written, which makes it the one that
        // cannot be opened.
        if (name != QStringLiteral("c"))
            TestFiles::write(path, "video");
        songs.append(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                 {"note", int(songs.size())},
                                 {"name", name},
                                 {"isLooping", false},
                                 {"url", QUrl::fromLocalFile(path).toString()}});
    }
    const QString project = dir.filePath(QStringLiteral("Hand written.json"));
    TestFiles::write(project,
                     QJsonDocument(QJsonObject{{"version", 4}, {"songs", songs}}).toJson());
    QWidget* banner = sidebar->accessBanner();
    EXPECT_FALSE(banner->isVisible()); // no songs: 0

    // These are the model's own dialogs: the answer is the project file that loadProject() asks
    // for.
    dialogs->answers = {QUrl::fromLocalFile(project)};
    model.loadProject(nullptr, nullptr);
    // The load finishes later, so the songs and the banner are read after waiting for it.
    waitForProjectLoad(model.project());
    ASSERT_EQ(model.setlist().songs().size(), 3);
    EXPECT_TRUE(banner->isVisible());
    const QList<QLabel*> texts = banner->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(texts.cbegin(), texts.cend(), [](const QLabel* label) {
        return label->text() == QStringLiteral("1 video(s) need file access");
    }));

    auto* grant = banner->findChild<QPushButton*>();
    ASSERT_TRUE(grant);
    EXPECT_EQ(grant->text(), QStringLiteral("Grant Access…"));
    // An empty answer stands for a cancelled dialog.
    dialogs->answers = {std::nullopt}; // cancelled: the banner stays
    grant->click();
    EXPECT_TRUE(banner->isVisible());
    TestFiles::write(dir.filePath(QStringLiteral("Show/c.mp4")), "video"); // the drive is in
    // The answer is the folder and not the file. With c.mp4 now in it, the count falls to 0 and
    // the banner hides.
    dialogs->answers = {QUrl::fromLocalFile(dir.filePath(QStringLiteral("Show")))};
    grant->click();
    EXPECT_EQ(model.access().songsNeedingReauthorization(), 0);
    EXPECT_FALSE(banner->isVisible());
}

TEST_F(SidebarViewTest, TheHeaderIconGlowsInTheAccentAroundItsRoundedFrame) {
    // A plain white icon makes the frame's middle easy to tell from the coloured glow around it.
    QPixmap square(64, 64);
    square.fill(Qt::white);
    const auto draw = [](const QIcon& icon) { // on nothing, to see what it adds
        HeaderIcon header(icon);
        QImage drawn(header.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        // Drawing the children without the window background keeps the image transparent wherever
        // the header paints nothing.
        header.render(&drawn, {}, {}, QWidget::DrawChildren);
        return drawn;
    };
    const QImage drawn = draw(QIcon(square));
    // Taken from a header without an icon, as the frame is in the same place either way.
    const QRect frame = HeaderIcon(QIcon()).frame();
    EXPECT_EQ(drawn.pixelColor(frame.center()), QColor(Qt::white));
    // Two pixels to the left of the frame, half way down, where only the glow can have drawn.
    const QColor glow = drawn.pixelColor(frame.left() - 2, frame.center().y());
    EXPECT_GT(glow.alpha(), 0);
    EXPECT_GT(glow.blue(), glow.red());                        // the accent
    EXPECT_LT(drawn.pixelColor(frame.topLeft()).alpha(), 255); // the corner is rounded off
    // Without an icon the middle of the frame stays fully transparent.
    EXPECT_EQ(draw(QIcon()).pixelColor(frame.center()).alpha(), 0);
}

// The pointer on a badge eases it to its fuller, larger look over the quick animation; leaving
// eases it back to exactly what it was.
TEST_F(SidebarViewTest, ABadgeEasesToItsHoveredLookAndBack) {
    setSongs(QStringLiteral("A"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sidebar.get()));
    const BadgeHover& hover = table().badgeHover();
    const QModelIndex mode = rows().index(0, SetlistTableModel::modeColumn);
    // Adds up how far green exceeds the mean of red and blue. A grey pixel such as (200, 200, 200)
    // gives 0, while (40, 200, 60) gives 150, so a larger or fuller badge raises the sum and a row
    // highlight does not.
    const auto drawnGreen = [&] { // the "Loop" badge is green; a grey row highlight is not
        const QImage cell = table().viewport()->grab(table().visualRect(mode)).toImage();
        qint64 green = 0;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x) {
                const QColor pixel = cell.pixelColor(x, y);
                green += pixel.green() - (pixel.red() + pixel.blue()) / 2;
            }
        return green;
    };
    const qint64 resting = drawnGreen();
    // Sends the move straight to the viewport, without a button held, so the real pointer plays no
    // part.
    const auto movePointer = [&](int column) {
        const QPoint at = cellCentre(0, column);
        QMouseEvent move(QEvent::MouseMove, at, table().viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(table().viewport(), &move);
    };

    movePointer(SetlistTableModel::modeColumn);
    EXPECT_EQ(hover.hovered(), mode);
    // Read right after the move: the badge is known as hovered at once, but its look has not
    // arrived yet.
    EXPECT_LT(hover.progress(mode), 1); // no jump
    ASSERT_TRUE(waitUntil([&] { return hover.progress(mode) == 1; }));
    EXPECT_GT(drawnGreen(), resting);

    // The name cell has no badge, so nothing is hovered, yet the old badge still shows some of its
    // hovered look while it eases back.
    movePointer(SetlistTableModel::nameColumn);
    EXPECT_FALSE(hover.hovered().isValid());
    EXPECT_GT(hover.progress(mode), 0);
    ASSERT_TRUE(waitUntil([&] { return hover.progress(mode) == 0; }));
    // Equal and not just close: no trace of the hover may remain in the drawn cell.
    EXPECT_EQ(drawnGreen(), resting);
}

// A kernel imported while the window is open: Quick Add and the Source menu offer it at once,
// each choice is one step of the undo history, and a removed kernel is offered no more.
TEST_F(SidebarViewTest, AKernelImportedWhileOpenIsOfferedByBothMenus) {
    // The kernel takes its name from aurora.comp, and the menus show it as "Aurora".
    const QString kernel = TestFiles::write(dir.filePath(QStringLiteral("aurora.comp")), R"(
void generator_aurora(uvec2 gid) {
    imageStore(outputTexture, ivec2(gid), vec4(0.0, 1.0, 0.5, 1.0));
}
)");
    ASSERT_EQ(customShaders.importShader(kernel).outcome, ShaderFolder::ImportOutcome::imported);
    // The menu gains the entry some time after the import returns, so it is waited for.
    ASSERT_TRUE(waitUntil([&] { return addMenuAction(QStringLiteral("Aurora")) != nullptr; }));
    addMenuAction(QStringLiteral("Aurora"))->trigger();
    ASSERT_EQ(rows().rowCount(), 1);
    EXPECT_EQ(model.setlist().songs().first().customGeneratorKernelName, QStringLiteral("aurora"));
    EXPECT_EQ(model.setlist().songs().first().note, 60);
    EXPECT_EQ(sidebar->quickAddView()->noteField()->text(), QStringLiteral("61"));
    EXPECT_EQ(undoStack.undoText(), QStringLiteral("Add Song"));
    // One undo removes the whole song, so adding it was a single step.
    undoStack.undo();
    EXPECT_EQ(rows().rowCount(), 0);

    addMenuAction(QStringLiteral("Plasma"))->trigger();
    // Kept as an id because the song's source is changed and undone below, and it has to be looked
    // up again after each change.
    const QUuid songID = model.setlist().songs().first().id;
    // Returns whether the item is checked and whether it is offered, which tells an unchecked item
    // from a missing one. It builds a new menu on each call, from the song as it is then.
    const auto sourceItem = [&](const QString& title) {
        SourceMenu menu(sidebar->commands(), sidebar->menus(), *sidebarDialogs,
                        *model.setlist().song(songID));
        for (QAction* action : menu.actions())
            if (action->text() == title)
                return std::make_pair(action->isChecked(), true);
        return std::make_pair(false, false);
    };
    EXPECT_EQ(sourceItem(QStringLiteral("Aurora")), std::make_pair(false, true));
    {
        SourceMenu menu(sidebar->commands(), sidebar->menus(), *sidebarDialogs,
                        *model.setlist().song(songID));
        // The imported kernel is the only one, so it is the menu's last entry.
        menu.actions().last()->trigger();
    }
    EXPECT_EQ(model.setlist().song(songID)->customGeneratorKernelName, QStringLiteral("aurora"));
    EXPECT_EQ(sourceItem(QStringLiteral("Aurora")), std::make_pair(true, true));
    EXPECT_EQ(sourceItem(QStringLiteral("Plasma")), std::make_pair(false, true));
    EXPECT_EQ(undoStack.undoText(), QStringLiteral("Change Source"));
    // Brings back both halves of the old source: the Plasma generator returns, and the kernel name
    // is empty again rather than left beside it.
    undoStack.undo();
    EXPECT_EQ(model.setlist().song(songID)->generatorType, GeneratorType::plasma);
    EXPECT_FALSE(model.setlist().song(songID)->customGeneratorKernelName);

    customShaders.removeShader(QStringLiteral("aurora"));
    // Read without waiting, so a removal must reach the Add menu at once.
    EXPECT_EQ(addMenuAction(QStringLiteral("Aurora")), nullptr);
    EXPECT_EQ(sourceItem(QStringLiteral("Aurora")), std::make_pair(false, false));
}
