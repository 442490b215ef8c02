/*
 * Drives a complete effect rack through its widgets and checks that the view and the effect
 * manager stay in step in both directions. A test switches an effect either by a click on a rack
 * widget or by a call on the manager, then reads the result from the other side. State such as
 * checkboxes, badges and labels is expected at once, while rows that close or change colour do so
 * over an animation and are waited for. The fixture owns the manual clock, so slider throttling
 * depends on time the test sets itself.
 */
#include "effects-ui/EffectRackView.h"
#include "effects-ui/EffectCategorySection.h"
#include "effects-ui/EffectParameterRow.h"
#include "effects-ui/EffectRow.h"
#include "platform/MainThreadDeleter.h"
#include "render/EffectManager.h"
#include "sources/OverlayManager.h"
#include "support/FakeCameraBackend.h"
#include "support/ManualClock.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"
#include "ui/WidgetReveal.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
// A rack over a real effect manager, shown, with a clock the test moves.
struct RackFixture {
    // Declaration order matters here: the manager, the overlays and the rack are built from this
    // store, and the rack also refers to the manager, overlays and clock. Members are destroyed in
    // reverse, so the rack goes first, while what it refers to still exists.
    TemporaryDefaults defaults;
    std::shared_ptr<EffectManager> manager = makeMainThreadShared<EffectManager>(defaults.store);
    OverlayManager overlays{defaults.store, std::make_unique<FakeCameraBackend>()};
    ManualClock clock;
    EffectRackView rack{*manager, overlays, defaults.store, clock};

    // The rack has to be shown because a Qt widget reports isVisible() as false until its
    // ancestors are shown too. Without this the checks that a badge or button is visible could not
    // pass.
    RackFixture() {
        rack.resize(320, 800);
        rack.show();
    }
    // Finds the section by the category's position in allCases(), which relies on the rack
    // building its sections in that same order.
    EffectCategorySection& section(EffectCategory category) const {
        return *rack.sections().at(EffectCategory::allCases().indexOf(category));
    }
    // Searches the sections in turn and throws for an unknown ID instead of returning null, so a
    // mistyped ID fails the test at the lookup.
    EffectRow& row(const QString& effectID) const {
        for (EffectCategorySection* section : rack.sections())
            for (const auto& [id, row] : section->rows())
                if (id == effectID)
                    return *row;
        throw std::out_of_range(effectID.toStdString());
    }
};
} // namespace

TEST(EffectRackViewTest, ShowsTheSixCategoriesInOrderWithTheirEffects) {
    RackFixture fixture;
    // Both the order of the sections and the order of the IDs within each are part of the
    // expectation, because the lists are compared position by position.
    const struct {
        const char* title;
        QStringList effectIDs;
    } expected[] = {
        {"COLOR", {"invert", "hueShift", "colorWash"}},
        {"DISTORTION", {"rgbSplit", "zoom", "mirror", "pixelate", "kaleidoscope"}},
        {"STYLE", {"scanLines", "filmGrain", "vignette", "glitch"}},
        {"TEMPORAL", {"strobe"}},
        {"IMPACT",
         {"subdrop", "shockwave", "whiteout", "zoompunch", "glitchslam", "spinkick", "bassshake",
          "chromapulse", "lightning", "vortex", "smear"}},
        {"OVERLAY", {"particles", "camera"}},
    };
    // Asserted rather than expected, since the loop below indexes six sections and must not run on
    // a shorter list.
    ASSERT_EQ(fixture.rack.sections().size(), 6);
    for (int index = 0; index < 6; ++index) {
        const EffectCategorySection& section = *fixture.rack.sections().at(index);
        EXPECT_EQ(section.header()->text(), QString::fromLatin1(expected[index].title));
        EXPECT_TRUE(section.isExpanded());
        // An expanded section shows its rows, so its count badge stays hidden.
        EXPECT_FALSE(section.countBadge()->isVisible());
        QStringList ids;
        for (const auto& [id, row] : section.rows()) {
            ids.append(id);
            EXPECT_EQ(row->toggle()->text(), fixture.manager->effectWithID(id)->name());
        }
        EXPECT_EQ(ids, expected[index].effectIDs);
    }
}

TEST(EffectRackViewTest, ACollapsedSectionCountsItsEffectsSwitchedOn) {
    RackFixture fixture;
    // Two of the three colour effects go on before the section closes, so the first count the
    // badge shows is 2.
    fixture.manager->effect<InvertEffect>().setIsOn(true);
    fixture.manager->effect<ColorWashEffect>().setIsOn(true);
    EffectCategorySection& color = fixture.section(EffectCategory::color);
    EXPECT_FALSE(color.countBadge()->isVisible());

    QTest::mouseClick(color.header(), Qt::LeftButton);
    EXPECT_FALSE(color.isExpanded());
    // isShown() gives the state the reveal is heading for, so it is false as soon as the header is
    // clicked, while the rows themselves are still on screen.
    EXPECT_FALSE(color.bodyReveal().isShown()); // the rows close over the kit's quick animation
    EXPECT_EQ(color.bodyReveal().transition().duration(), StageStyle::quick().durationMs);
    // The rows become invisible when the closing animation has run, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return !color.rows().front().second->isVisible(); }));
    ASSERT_TRUE(color.countBadge()->isVisible());
    EXPECT_EQ(color.countBadge()->text(), QStringLiteral("2"));

    fixture.manager->effect<HueShiftEffect>().setIsOn(true); // a change made outside the rack
    EXPECT_EQ(color.countBadge()->text(), QStringLiteral("3"));
    // The count follows the effects' own switches: hueShift is still held active by MIDI when it
    // is switched off, yet the badge drops from 3 to 2.
    fixture.manager->setMidiActiveEffectIDs({QStringLiteral("hueShift")});
    fixture.manager->effect<HueShiftEffect>().setIsOn(false);
    EXPECT_EQ(color.countBadge()->text(), QStringLiteral("2"));

    QTest::mouseClick(color.header(), Qt::LeftButton);
    EXPECT_TRUE(color.isExpanded());
    EXPECT_FALSE(color.countBadge()->isVisible());
}

TEST(EffectRackViewTest, TheCheckboxSwitchesTheEffectAndShowsItsSliders) {
    RackFixture fixture;
    EffectRow& row = fixture.row(QStringLiteral("invert"));
    // An effect that is off has no parameter rows at all, rather than hidden ones; they appear
    // when it is switched on.
    EXPECT_TRUE(row.parameterRows().isEmpty());
    EXPECT_FALSE(row.resetButton()->isVisible());

    row.toggle()->click();
    EXPECT_TRUE(fixture.manager->effect<InvertEffect>().isOn());
    EXPECT_EQ(row.parameterRows().size(), fixture.manager->effect<InvertEffect>().parameterCount());
    EXPECT_TRUE(row.resetButton()->isVisible());

    fixture.manager->effect<InvertEffect>().setIsOn(false); // from elsewhere
    EXPECT_FALSE(row.toggle()->isChecked());
    // The checkbox follows the manager at once, but the parameter rows stay until their closing
    // animation is over, so their removal has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return row.parameterRows().isEmpty(); }));
    EXPECT_FALSE(row.resetButton()->isVisible());
}

TEST(EffectRackViewTest, SliderAndParameterFollowEachOther) {
    RackFixture fixture;
    auto& effect = fixture.manager->effect<RGBSplitEffect>();
    effect.setIsOn(true);
    EffectRow& row = fixture.row(QStringLiteral("rgbSplit"));
    ASSERT_FALSE(row.parameterRows().isEmpty());
    EffectParameterRow& line = *row.parameterRows().front();

    // triggerAction() moves the slider without pressing it down, so the value does not pass
    // through the drag throttle tested below.
    line.slider()->triggerAction(QSlider::SliderToMaximum); // keyboard: written at once
    EXPECT_FLOAT_EQ(effect.parameterValue(0), 1.0f);
    EXPECT_EQ(line.percentLabel()->text(), QStringLiteral("100%"));

    effect.setParameterValue(0, 0.25f); // from elsewhere
    // A value of 0.25 sits a quarter of the way along the slider's steps, and the label shows the
    // same fraction as 25%.
    EXPECT_EQ(line.slider()->value(), EffectParameterRow::sliderSteps / 4);
    EXPECT_EQ(line.percentLabel()->text(), QStringLiteral("25%"));
}

TEST(EffectRackViewTest, ADraggedSliderWritesThroughTheThrottleAndOnRelease) {
    RackFixture fixture;
    auto& effect = fixture.manager->effect<ZoomEffect>();
    effect.setIsOn(true);
    // Starts from a known 0, so that a write held back by the throttle can be told apart from one
    // that went through.
    effect.setParameterValue(0, 0.0f);
    EffectParameterRow& line = *fixture.row(QStringLiteral("zoom")).parameterRows().front();
    QSlider& slider = *line.slider();

    // Marks the slider as held, which makes the following position changes count as a drag. The
    // clock has not moved since the grab, so 600 changes the label to 60% but not yet the effect.
    slider.setSliderDown(true);
    slider.setSliderPosition(600);
    EXPECT_FLOAT_EQ(effect.parameterValue(0), 0.0f); // within 0.05 s of the grab
    EXPECT_EQ(line.percentLabel()->text(), QStringLiteral("60%"));
    // 0.0625 s is past the 0.05 s interval, so 700 is written as 0.7. The move to 800 comes at the
    // same clock time and is held back, leaving 0.7 in the effect.
    fixture.clock.time = fixture.clock.time + 0.0625;
    slider.setSliderPosition(700);
    EXPECT_FLOAT_EQ(effect.parameterValue(0), 0.7f);
    slider.setSliderPosition(800);
    EXPECT_FLOAT_EQ(effect.parameterValue(0), 0.7f);
    // Letting go writes the last position whatever the clock says, so the effect ends at 0.8 and
    // the held-back move is not lost.
    slider.setSliderDown(false);
    EXPECT_FLOAT_EQ(effect.parameterValue(0), 0.8f);
}

TEST(EffectRackViewTest, ResetClosesTheRowWithDefaults) {
    RackFixture fixture;
    auto& effect = fixture.manager->effect<VignetteEffect>();
    // The default is read from the untouched effect, so the test does not depend on its actual
    // number.
    const float initial = effect.parameterValue(0);
    effect.setIsOn(true);
    // Picks a value at least 0.4 away from the default on either side, so the reset has a visible
    // change to undo. A default of 0.5, for example, gives 0.9.
    effect.setParameterValue(0, initial > 0.5f ? 0.1f : 0.9f);
    EffectRow& row = fixture.row(QStringLiteral("vignette"));
    row.resetButton()->click();
    EXPECT_FALSE(effect.isOn());
    EXPECT_FLOAT_EQ(effect.parameterValue(0), initial);
    ASSERT_TRUE(waitUntil([&] { return row.parameterRows().isEmpty(); }));
}

TEST(EffectRackViewTest, TheBadgeShowsWhoDrivesTheEffect) {
    RackFixture fixture;
    EffectRow& strobe = fixture.row(QStringLiteral("strobe"));
    EXPECT_FALSE(strobe.badge()->isVisible());
    fixture.rack.setAutomatedEffectIDs({QStringLiteral("strobe")});
    EXPECT_EQ(strobe.badge()->text(), QStringLiteral("AUTO"));
    // MIDI takes precedence over automation: strobe is in both sets now, and the badge changes
    // from AUTO to MIDI.
    fixture.manager->setMidiActiveEffectIDs({QStringLiteral("strobe")});
    EXPECT_TRUE(strobe.badge()->isVisible());
    EXPECT_EQ(strobe.badge()->text(), QStringLiteral("MIDI"));
    // The badge disappears once neither set names the effect, so both have to be cleared.
    fixture.manager->setMidiActiveEffectIDs({});
    fixture.rack.setAutomatedEffectIDs({});
    EXPECT_FALSE(strobe.badge()->isVisible());
}

TEST(EffectRackViewTest, SwitchingAndHoveringEaseTheRowsLook) {
    RackFixture fixture;
    EffectRow& row = fixture.row(QStringLiteral("invert"));
    // The first flag stands for switched on and the second for the pointer being over the row.
    const CardLook off = CardLook::effectRow(false, false);
    const CardLook on = CardLook::effectRow(true, false);
    EXPECT_EQ(row.shownLook().fill, off.fill);
    EXPECT_EQ(row.toggle()->palette().color(QPalette::WindowText), off.title);

    row.toggle()->click();
    // The click starts the colour change from the fill currently shown, so the row still has the
    // off fill here and reaches the on fill only after a wait.
    EXPECT_EQ(row.shownLook().fill, off.fill); // from where it was
    EXPECT_TRUE(row.parametersReveal().isShown());
    ASSERT_EVENTUALLY_EQ(row.shownLook().fill, on.fill);
    EXPECT_EQ(row.shownLook().stroke, on.stroke);
    EXPECT_EQ(row.toggle()->palette().color(QPalette::WindowText), on.title);
    ASSERT_TRUE(waitUntil([&] { return row.parametersReveal().shownFraction() == 1.0; }));

    EffectRow& strobe = fixture.row(QStringLiteral("strobe"));
    // The events are sent straight to the row, so the hover look is tested without moving a real
    // pointer.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&strobe, &enter);
    ASSERT_EVENTUALLY_EQ(strobe.shownLook().fill, CardLook::effectRow(false, true).fill);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&strobe, &leave);
    // Leaving eases back to the plain off look, because strobe was never switched on.
    ASSERT_EVENTUALLY_EQ(strobe.shownLook().fill, off.fill);
}
