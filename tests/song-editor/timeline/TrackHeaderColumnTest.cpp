/*
 * Works the track header column as a user would, through its add button, the menus that pop up and
 * clicks on its rows, and checks the events and undo steps this leaves in the document. Popup
 * menus are handled by a timer that is set going before the click that opens them and then picks
 * one item per tick. The row heights are tested on a clock moved by hand, so no test waits for the
 * animation.
 */
#include "../EditorFixture.h"

#include "render/CameraOverlayEffect.h"
#include "render/CameraPreset.h"
#include "song-editor/timeline/AddEventMenu.h"
#include "song-editor/timeline/TrackHeaderColumn.h"
#include "support/ManualAnimationDriver.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// The item of the menu with the text (sections and separators aside).
QAction* itemNamed(const QMenu& menu, const QString& text) {
    // Looks at the menu's own items only, not into submenus, and takes the first whose text
    // matches exactly. The result is null if there is none.
    for (QAction* action : menu.actions())
        if (!action->isSeparator() && action->text() == text)
            return action;
    return nullptr;
}

// Picks the items of `path` from the menu that pops up next, as a performer's clicks do: an item
// with a submenu opens it, the last item is chosen. A path that cannot be followed closes the
// menus after two seconds, so the test fails instead of waiting.
void pickFromNextPopup(QStringList path) {
    // The path must hold at least one item. The timer ticks in the event loop, so it goes on
    // working while a popup menu is open and the click that opened it has not yet returned.
    auto* timer = new QTimer(qApp);
    // Counts the ticks that found nothing over the whole path; it does not start again at each
    // submenu.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, path]() mutable {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // An opened submenu becomes the active popup, so for "Camera Presets", "Ghost" the first
        // name is looked up in the menu and the second in the submenu. A tick that comes before
        // the menu is visible counts as a failed try.
        QAction* item = menu && menu->isVisible() ? itemNamed(*menu, path.first()) : nullptr;
        if (item) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            path.removeFirst();
        } else if (++*tries > 100) {
            // Closing one popup makes the one beneath it active, so the loop goes on until the
            // whole chain is closed.
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            path.clear();
        }
        if (path.isEmpty())
            timer->deleteLater();
    });
    timer->start(20);
}

MidiEffectPreset flash() {
    // With a single layer, choosing the preset adds exactly one event, an invert.
    MidiEffectPreset preset;
    preset.name = QStringLiteral("Flash");
    preset.effectLayers = {{QUuid::createUuid(), QStringLiteral("invert"), {}}};
    preset.duration = 1;
    return preset;
}

// The track column of an editor whose choreography has one invert event, with the MIDI effect
// preset "Flash" and the application's camera presets.
class TrackHeaderColumnTest : public EditorFixture {
protected:
    TrackHeaderColumnTest()
        : model(open(generatorSong(choreographyOf({makeEvent(QStringLiteral("invert"))})), true,
                     {flash()})),
          column(std::make_unique<TrackHeaderColumn>(*model)) {
        // The manager is handed over after the column is built. Its looks still appear, because
        // the submenu is filled when it is about to show.
        model->editing().setCameraPresetManager(&effects.cameraPresetManager());
        column->resize(TrackHeaderColumn::columnWidth, 400);
        column->show();
    }
    qsizetype undoSteps() const { return model->document().history().undoCount(); }
    const ChoreographyEvent& lastEvent() const {
        return model->document().choreography().events.last();
    }
    void chooseFromTheVideoRow(const QStringList& path) {
        // Must come before the click: the menu may hold the click until it closes, and then
        // nothing would be left to pick an item.
        pickFromNextPopup(path);
        QTest::mouseClick(column->addEffectEventButton(), Qt::LeftButton);
    }

    std::unique_ptr<SongEditorViewModel> model;
    std::unique_ptr<TrackHeaderColumn> column;
};

TEST_F(TrackHeaderColumnTest, TheVideoRowsMenuAddsAPresetsEventsAndCameraLooksOneStepEach) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(column.get()));
    EXPECT_EQ(column->addEffectEventButton()->toolTip(), QStringLiteral("Add effect event"));
    model->transport().setPlayheadPosition(3);

    chooseFromTheVideoRow({QStringLiteral("Flash")});
    ASSERT_EQ(model->document().choreography().events.size(), 2);
    EXPECT_EQ(lastEvent().effectID, QStringLiteral("invert"));
    EXPECT_EQ(lastEvent().startTime, 3);
    EXPECT_EQ(undoSteps(), 1);

    // A look makes an ordinary camera event that carries the look's name as its label; the plain
    // item further down leaves the label unset.
    chooseFromTheVideoRow({QStringLiteral("Camera Presets"), QStringLiteral("Ghost")});
    ASSERT_EQ(model->document().choreography().events.size(), 3);
    EXPECT_EQ(lastEvent().effectID, QStringLiteral("camera"));
    EXPECT_EQ(lastEvent().label, QStringLiteral("Ghost"));
    EXPECT_EQ(lastEvent().startTime, 3);
    EXPECT_EQ(undoSteps(), 2);

    chooseFromTheVideoRow({QStringLiteral("Camera")});
    ASSERT_EQ(model->document().choreography().events.size(), 4);
    EXPECT_EQ(lastEvent().effectID, QStringLiteral("camera"));
    EXPECT_FALSE(lastEvent().label) << "the plain item adds a plain camera event";
    EXPECT_EQ(undoSteps(), 3);
}

TEST_F(TrackHeaderColumnTest, CameraPresetsListTheBuiltInLooksThenTheUsersOwn) {
    QMenu* looks = column->addEffectEventMenu()->cameraPresetsMenu();
    ASSERT_TRUE(looks);
    const auto shown = [&] {
        // The list is made anew on this signal, so emitting it stands in for opening the submenu.
        // It shows the look added between the two calls.
        Q_EMIT looks->aboutToShow();
        QStringList names;
        for (const QAction* action : looks->actions())
            names.append(action->isSeparator() ? QStringLiteral("—") : action->text());
        return names;
    };
    QStringList builtIn;
    for (const CameraPreset& preset : CameraPreset::builtInPresets())
        builtIn.append(preset.name);
    EXPECT_EQ(shown(), builtIn) << "no user looks: no separator";
    effects.cameraPresetManager().addPreset(QStringLiteral("Stage Left"),
                                            effects.effect<CameraOverlayEffect>());
    EXPECT_EQ(shown(), (builtIn + QStringList{QStringLiteral("—"), QStringLiteral("Stage Left")}));
    // The camera follows its plain item, in the OVERLAY section.
    const QList<QAction*> items = column->addEffectEventMenu()->actions();
    // A missing item gives a null pointer, which is not in the list, so the index becomes -1 and
    // the next check stops the test.
    const qsizetype camera = items.indexOf(itemNamed(*column->addEffectEventMenu(), "Camera"));
    ASSERT_GE(camera, 0);
    // value() gives null past the end of the list, so a missing submenu fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(items.value(camera + 1), looks->menuAction());
}

TEST_F(TrackHeaderColumnTest, AnExpandedRowsAddEventAddsOneOfItsEffectAtThePlayhead) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(column.get()));
    EXPECT_TRUE(column->addEventButtonRect(QStringLiteral("invert")).isEmpty());
    // The invert row lies below the blank band, the VIDEO row and its category's header.
    QTest::mouseClick(column.get(), Qt::LeftButton, {}, QPoint(80, 68 + 24 + 20));
    const QRectF button = column->addEventButtonRect(QStringLiteral("invert"));
    ASSERT_FALSE(button.isEmpty());
    model->transport().setPlayheadPosition(7);
    // The button lies within the row, where a click elsewhere would toggle it; the last check
    // makes sure this one only adds.
    QTest::mouseClick(column.get(), Qt::LeftButton, {}, button.center().toPoint());
    ASSERT_EQ(model->document().choreography().events.size(), 2);
    EXPECT_EQ(lastEvent().effectID, QStringLiteral("invert"));
    EXPECT_EQ(lastEvent().startTime, 7);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_TRUE(model->tracks().expandedTrackIDs().contains(QStringLiteral("invert")))
        << "the button does not collapse the row";
}

TEST_F(TrackHeaderColumnTest, ARowGrowsAndShrinksOverAFifthOfASecond) {
    // Created before the first toggle, so that the animation runs on this clock from its start.
    ManualAnimationDriver animations;
    const TrackExpansionAnimation& expansion = column->expansion();
    const QString invert = QStringLiteral("invert");
    const auto height = [&] { return expansion.shownHeights().of(invert); };
    model->tracks().toggleTrackExpanded(invert);
    EXPECT_TRUE(expansion.isRunning());
    EXPECT_EQ(height(), 44) << "it starts where it was";
    animations.advanceBy(150);
    // 150 of 200 ms have passed. Only the bounds are checked, so the test does not depend on the
    // shape of the curve.
    EXPECT_TRUE(expansion.isRunning());
    EXPECT_GT(height(), 44) << "drawn on the way";
    EXPECT_LT(height(), 120) << "drawn on the way";
    animations.advanceBy(50);
    EXPECT_FALSE(expansion.isRunning());
    EXPECT_EQ(height(), 120);

    // Collapsed halfway back, it shrinks from where it is drawn.
    model->tracks().toggleTrackExpanded(invert);
    animations.advanceBy(100);
    // Kept before the next toggle, which must go on from this height and not jump to 44 or 120.
    const double halfway = height();
    EXPECT_GT(halfway, 44);
    EXPECT_LT(halfway, 120);
    model->tracks().toggleTrackExpanded(invert);
    EXPECT_NEAR(height(), halfway, 1e-9);
    animations.advanceBy(200);
    EXPECT_FALSE(expansion.isRunning());
    EXPECT_EQ(height(), 120);
}

} // namespace
