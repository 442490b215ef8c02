/*
 * Drives the song editor's tab strip with mouse events and checks that strip, inspector, MIDI
 * panel and view model agree on the current tab. SetUp builds a model for a generator song, then a
 * view on it, and waits until the window is exposed, so a test can click at once. Tests change the
 * state from one side, by a click or a model call, and read it from the other. The helpers find a
 * button by its tab, so just the first test depends on the order of the strip.
 */
#include "EditorFixture.h"

#include "song-editor/MidiPlaybackPanelView.h"
#include "song-editor/SidebarTabButton.h"
#include "song-editor/SongDetailSidebar.h"
#include "song-editor/SongEditorView.h"
#include "song-editor/inspector/PropertyInspectorView.h"
#include "support/WaitUntil.h"
#include "ui/ResizableSplitView.h"
#include "ui/SymbolIcon.h"

#include <QPushButton>
#include <QTest>

namespace {

// The whole editor of a generator song on the Choreography tab, shown.
class SongEditorTabs : public EditorFixture {
protected:
    void SetUp() override {
        model = openGenerator();
        view = std::make_unique<SongEditorView>(*model, nullptr);
        view->resize(1200, 700);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    // Null when no button carries the tab.
    SidebarTabButton* tabButton(SongDetailTab tab) const {
        for (SidebarTabButton* button : view->sidebar()->buttons())
            if (button->tab() == tab)
                return button;
        return nullptr;
    }
    SidebarTabButton* midiTab() const { return tabButton(SongDetailTab::midiPlayback); }
    SidebarTabButton* choreographyTab() const { return tabButton(SongDetailTab::choreography); }
    // MIDI comes first and choreography second, so (true, false) means unsaved changes on the MIDI
    // tab alone.
    std::pair<bool, bool> dirtyDots() const {
        return {midiTab()->isDirty(), choreographyTab()->isDirty()};
    }

    // Declared before the view, which is built on it: members are destroyed in reverse order, so
    // the view goes first.
    std::unique_ptr<SongEditorViewModel> model;
    std::unique_ptr<SongEditorView> view;
};

TEST_F(SongEditorTabs, TheStripMarksTheCurrentTabAndEachTabsUnsavedChanges) {
    const QList<SidebarTabButton*>& buttons = view->sidebar()->buttons();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("MIDI"));
    EXPECT_EQ(buttons[0]->property(SymbolIcon::symbolNameProperty), QStringLiteral("pianokeys"));
    EXPECT_EQ(buttons[1]->text(), QStringLiteral("Choreography"));
    EXPECT_EQ(buttons[1]->property(SymbolIcon::symbolNameProperty),
              QStringLiteral("waveform.path"));
    EXPECT_EQ(view->sidebar()->width(), SongDetailSidebar::stripWidth);
    EXPECT_TRUE(choreographyTab()->isSelected());
    EXPECT_FALSE(midiTab()->isSelected());
    EXPECT_EQ(dirtyDots(), std::pair(false, false));

    model->midiSettings().setEditName(QStringLiteral("Encore"));
    EXPECT_EQ(dirtyDots(), std::pair(true, false)) << "a new name is a MIDI change only";
    model->editing().addEvent(QStringLiteral("invert"));
    EXPECT_EQ(dirtyDots(), std::pair(true, true));
    // One revert has to clear both kinds of change, the name and the event.
    model->revert();
    EXPECT_EQ(dirtyDots(), std::pair(false, false));
}

TEST_F(SongEditorTabs, TheMidiTabGetsAFreshPanelEachTimeItIsShown) {
    ASSERT_TRUE(view->inspector()->isVisible());
    EXPECT_EQ(view->split()->ratio(), 0.72);
    EXPECT_FALSE(view->midiPanel());
    // A ratio other than the initial 0.72, so that the check after the round trip can tell a kept
    // split from one rebuilt with its default.
    view->split()->setRatio(0.6);

    QTest::mouseClick(midiTab(), Qt::LeftButton);
    EXPECT_EQ(model->selectedTab(), SongDetailTab::midiPlayback);
    ASSERT_TRUE(view->midiPanel());
    EXPECT_TRUE(view->midiPanel()->isVisible());
    EXPECT_FALSE(view->inspector()->isVisible());
    EXPECT_TRUE(midiTab()->isSelected());
    // Arming learn marks this panel: still armed later means the same panel, not armed means a new
    // one.
    QTest::mouseClick(view->midiPanel()->triggerLearnButton(), Qt::LeftButton);
    MidiPlaybackPanelView* first = view->midiPanel();

    QTest::mouseClick(midiTab(), Qt::LeftButton);
    EXPECT_EQ(view->midiPanel(), first) << "pressing the current tab changes nothing";
    EXPECT_TRUE(first->learn().isArmed());

    QTest::mouseClick(choreographyTab(), Qt::LeftButton);
    EXPECT_FALSE(view->midiPanel());
    EXPECT_TRUE(view->inspector()->isVisible());
    EXPECT_EQ(view->split()->ratio(), 0.6) << "the split belongs to the editor";

    // The address would prove nothing here, since a new panel may be given the old one's memory;
    // the learn state tells them apart.
    QTest::mouseClick(midiTab(), Qt::LeftButton);
    ASSERT_TRUE(view->midiPanel());
    EXPECT_FALSE(view->midiPanel()->learn().isArmed());
}

TEST_F(SongEditorTabs, OnlyATabThatIsNotCurrentLightsUpUnderThePointer) {
    const auto looks = [](SidebarTabButton* button) { return button->grab().toImage(); };
    const QPoint corner(3, 24); // inside the rounded square, clear of icon and title
    const QImage midiAtRest = looks(midiTab());
    const QImage choreographyAtRest = looks(choreographyTab());

    // The hover is waited for first; otherwise an unchanged picture could just mean that the
    // pointer had not arrived yet.
    QTest::mouseMove(choreographyTab(), choreographyTab()->rect().center());
    ASSERT_TRUE(waitUntil([&] { return choreographyTab()->isHovering(); }));
    EXPECT_EQ(looks(choreographyTab()), choreographyAtRest);

    QTest::mouseMove(midiTab(), midiTab()->rect().center());
    ASSERT_TRUE(waitUntil([&] { return midiTab()->isHovering(); }));
    EXPECT_GT(qGray(looks(midiTab()).pixel(corner)), qGray(midiAtRest.pixel(corner)))
        << "the faint white fill";
    QTest::mouseMove(view.get(), QPoint(600, 400));
    ASSERT_TRUE(waitUntil([&] { return !midiTab()->isHovering(); }));
    EXPECT_EQ(looks(midiTab()), midiAtRest);
}

} // namespace
