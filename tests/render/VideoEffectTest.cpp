/*
 * Exercises video effects through their setters, parameter bindings and reset, and checks the
 * signals around each assignment. willChange comes before a value is stored, while isOnChanged and
 * parameterValueChanged come after it, so the observers here read the effect inside their slots to
 * tell old from new. The last tests follow ownership: a binding shares its effect, and the final
 * release leads to destruction on the main thread, whichever thread let go.
 */
#include "platform/MainThreadDeleter.h"
#include "render/EffectManager.h"
#include "support/DestructionWatch.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

namespace {

QStringList parameterIDs(VideoEffect& effect) {
    QStringList ids;
    for (const EffectParameter& parameter : effect.parameters())
        ids.append(parameter.id);
    return ids;
}

// What a subscriber sees at each notification: the parameter values in list order, then the
// switch.
std::shared_ptr<QStringList> valuesAtEachNotification(VideoEffect& effect) {
    // The list is shared because the connected lambda goes on appending after this function
    // returns. The lambda holds the effect by reference, which is sound because the connection
    // ends with the effect, its sender.
    auto seen = std::make_shared<QStringList>();
    // Without a context object the lambda runs directly inside the emission, so it reads the
    // values as they stand at that moment, before the pending assignment.
    QObject::connect(&effect, &VideoEffect::willChange, [&effect, seen] {
        QStringList values;
        for (int position = 0; position < effect.parameterCount(); ++position)
            values.append(QString::number(effect.parameterValue(position)));
        values.append(effect.isOn() ? QStringLiteral("on") : QStringLiteral("off"));
        seen->append(values.join(' '));
    });
    return seen;
}

} // namespace

TEST(VideoEffectTest, ANewColorWashHoldsItsDefaults) {
    const auto wash = makeMainThreadShared<ColorWashEffect>();
    EXPECT_EQ(wash->name(), "Color Wash");
    EXPECT_FALSE(wash->isOn());
    EXPECT_EQ(wash->hue(), 0.0f);
    EXPECT_EQ(wash->saturation(), 1.0f);
    EXPECT_EQ(wash->intensity(), 0.5f);
    const QList<EffectParameter> parameters = wash->parameters();
    ASSERT_EQ(parameters.size(), 3);
    EXPECT_EQ(parameters[0].id, "colorwash.hue");
    EXPECT_EQ(parameters[1].id, "colorwash.saturation");
    EXPECT_EQ(parameters[2].id, "colorwash.intensity");
    EXPECT_EQ(parameters[0].name, "Hue");
    EXPECT_EQ(parameters[1].name, "Saturation");
    EXPECT_EQ(parameters[2].name, "Intensity");
}

// A row that names no class of its own makes a plain effect with the row's name and parameters.
TEST(VideoEffectTest, ARowWithoutAClassMakesAPlainEffect) {
    static constexpr VideoEffect::ParameterDefinition parameters[] = {
        {"plain.amount", "Amount", 0.25f},
        {"plain.size", "Size", 0.75f},
    };
    // The row refers to the parameter array, which is static so that its address can be used in a
    // constexpr row.
    static constexpr EffectCatalogue::EffectRow row = {
        "plain", "Plain", EffectCategory::color, 0, EffectCatalogue::Kind::overlay, parameters,
        {},      nullptr};
    const auto effect = makeMainThreadShared<VideoEffect>(row);
    EXPECT_EQ(effect->name(), "Plain");
    EXPECT_FALSE(effect->isOn());
    EXPECT_EQ(parameterIDs(*effect), QStringList({"plain.amount", "plain.size"}));
    EXPECT_EQ(effect->parameters()[1].name, "Size");
    // Only position 0 and the switch are moved, so the checks after reset cover both a value that
    // must return to 0.25 and one that must stay at 0.75.
    effect->setParameterValue(0, 0.9f);
    effect->setIsOn(true);
    effect->reset();
    EXPECT_EQ(effect->parameterValue(0), 0.25f);
    EXPECT_EQ(effect->parameterValue(1), 0.75f);
    EXPECT_FALSE(effect->isOn());
}

// The lists are compared whole, so a switch exposed as an extra parameter would fail here, as
// would a changed order. Order matters because other code addresses parameters by position.
TEST(VideoEffectTest, TheSwitchIsNeverAParameter) {
    EXPECT_EQ(parameterIDs(*makeMainThreadShared<InvertEffect>()),
              QStringList({"invert.intensity"}));
    EXPECT_EQ(parameterIDs(*makeMainThreadShared<HueShiftEffect>()),
              QStringList({"hueshift.shift"}));
    EXPECT_EQ(parameterIDs(*makeMainThreadShared<PixelateEffect>()),
              QStringList({"pixelate.blockSize"}));
    EXPECT_EQ(parameterIDs(*makeMainThreadShared<ZoomPunchEffect>()),
              QStringList({"zoompunch.scale", "zoompunch.intensity", "zoompunch.phase"}));
}

TEST(VideoEffectTest, EveryAssignmentNotifiesOnceBeforeTheValueChanges) {
    const auto zoom = makeMainThreadShared<ZoomEffect>();
    QSignalSpy willChange(zoom.get(), &VideoEffect::willChange);
    // Starts at -1, a value the effect never holds here, so a slot that did not run cannot pass
    // for one that saw the old amount of 0.
    float amountSeenByObserver = -1;
    QObject::connect(zoom.get(), &VideoEffect::willChange,
                     [&] { amountSeenByObserver = zoom->amount(); });

    const ParameterBinding amount = zoom->parameters().front().value;
    amount.set(0.7f);
    // The slot ran before the store: it saw 0 although the amount is 0.7 afterwards.
    EXPECT_EQ(amountSeenByObserver, 0.0f);
    EXPECT_EQ(zoom->amount(), 0.7f);
    EXPECT_EQ(amount.get(), 0.7f);
    EXPECT_EQ(willChange.count(), 1);

    zoom->setIsOn(true);
    zoom->setIsOn(true); // the same value again still notifies
    zoom->setAmount(0.7f);
    // One from the binding plus three direct assignments, two of which repeated the current value.
    EXPECT_EQ(willChange.count(), 4);
}

TEST(VideoEffectTest, EachValueHasItsOwnSignalSentAfterTheValueChanged) {
    const auto glitch = makeMainThreadShared<GlitchEffect>();
    QSignalSpy switches(glitch.get(), &VideoEffect::isOnChanged);
    QSignalSpy values(glitch.get(), &VideoEffect::parameterValueChanged);
    float seen = -1;
    QObject::connect(glitch.get(), &VideoEffect::parameterValueChanged,
                     [&](int position) { seen = glitch->parameterValue(position); });

    // The same value is assigned twice on purpose: parameterValueChanged reports assignments, not
    // differences, so two signals are expected. Its argument is the position, here 1.
    glitch->setParameterValue(1, 0.4f);
    glitch->setParameterValue(1, 0.4f);
    EXPECT_EQ(seen, 0.4f);
    ASSERT_EQ(values.count(), 2);
    EXPECT_EQ(values.at(0).at(0).toInt(), 1);
    // A parameter assignment must not send the switch's signal, and the count of 2 further down
    // shows the reverse.
    EXPECT_EQ(switches.count(), 0);
    glitch->setIsOn(true);
    EXPECT_EQ(switches.count(), 1);
    EXPECT_EQ(values.count(), 2);
}

TEST(VideoEffectTest, ValuesAreStoredExactlyAsGiven) {
    const auto glitch = makeMainThreadShared<GlitchEffect>();
    const QList<EffectParameter> parameters = glitch->parameters();
    // 1.5 and -0.25 would expose clamping to 0..1, and 1e30 a limit on size.
    for (const float value : {1.5f, -0.25f, 1e30f, -0.0f}) {
        parameters[1].value.set(value);
        EXPECT_EQ(glitch->blockHeight(), value);
        // -0.0 equals 0.0 in a comparison, so only the sign bit shows that the negative zero
        // survived.
        EXPECT_EQ(std::signbit(parameters[1].value.get()), std::signbit(value));
    }
    parameters[0].value.set(std::numeric_limits<float>::quiet_NaN());
    // NaN is unequal even to itself, so it needs isnan instead of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(glitch->intensity()));
}

TEST(VideoEffectTest, ConstructionNotifiesNobody) {
    // A manager builds all 26 effects and subscribes to them: nothing has changed yet.
    TemporaryDefaults settings;
    EffectManager manager(settings.store);
    EXPECT_EQ(manager.tick(), 0);
}

TEST(VideoEffectTest, ResetSendsOneNotificationPerParameterPlusOneForTheSwitch) {
    TemporaryDefaults settings;
    EffectManager manager(settings.store);
    // Each count is the number of parameters plus one for the switch: strobe has two parameters
    // and gives 3, particles has six and gives 7. An effect that gains a parameter needs its count
    // raised here.
    const std::pair<const char*, int> expectedCounts[] = {
        {"invert", 2},       {"strobe", 3},    {"rgbSplit", 3},    {"colorWash", 4},
        {"hueShift", 2},     {"zoom", 4},      {"mirror", 3},      {"pixelate", 2},
        {"scanLines", 4},    {"glitch", 3},    {"filmGrain", 3},   {"vignette", 3},
        {"kaleidoscope", 3}, {"particles", 7}, {"camera", 7},      {"subdrop", 4},
        {"shockwave", 4},    {"whiteout", 4},  {"zoompunch", 4},   {"glitchslam", 4},
        {"spinkick", 4},     {"bassshake", 4}, {"chromapulse", 4}, {"lightning", 4},
        {"vortex", 4},       {"smear", 4},
    };
    for (const auto& [effectID, count] : expectedCounts) {
        SCOPED_TRACE(effectID);
        const std::shared_ptr<VideoEffect> effect = manager.effectWithID(effectID);
        ASSERT_TRUE(effect);
        // Move every value off its default, then reset.
        const QList<EffectParameter> parameters = effect->parameters();
        for (const EffectParameter& parameter : parameters)
            parameter.value.set(0.123f);
        effect->setIsOn(true);
        // The spy is attached after the values were moved, so it counts only what reset sends.
        QSignalSpy willChange(effect.get(), &VideoEffect::willChange);
        effect->reset();
        EXPECT_EQ(willChange.count(), count);
        EXPECT_FALSE(effect->isOn());
        // The expected defaults come from an untouched manager, which saves repeating them for
        // every effect. Both lists are in the same order, so they are compared by position.
        EffectManager fresh(settings.store);
        const QList<EffectParameter> defaults = fresh.effectWithID(effectID)->parameters();
        for (qsizetype position = 0; position < parameters.size(); ++position)
            EXPECT_EQ(parameters[position].value.get(), defaults[position].value.get());
        // Values already at their defaults are assigned again all the same.
        effect->reset();
        // The spy was not cleared, so the count is cumulative: invert gives 2 after the first
        // reset and 4 after the second.
        EXPECT_EQ(willChange.count(), 2 * count);
    }
}

TEST(VideoEffectTest, ResetAssignsInListOrderThenTheSwitch) {
    const auto scanLines = makeMainThreadShared<ScanLinesEffect>();
    scanLines->setIsOn(true);
    scanLines->setDensity(0.9f);
    const auto scanLinesValues = valuesAtEachNotification(*scanLines);
    scanLines->reset();
    // Each entry is the state just before one assignment: density, the two values already at their
    // defaults, then the switch. Only density visibly changes, from 0.9 to 0.5. The last entry
    // still reads on because the switch is stored after its notification.
    EXPECT_EQ(*scanLinesValues,
              QStringList({"0.9 0.5 0 on", "0.5 0.5 0 on", "0.5 0.5 0 on", "0.5 0.5 0 on"}));

    const auto vortex = makeMainThreadShared<VortexEffect>();
    // All three values are moved off their defaults so that every assignment shows in the next
    // entry. They are set in a different order from the list, so the result reflects list order
    // and not the order of these calls.
    vortex->setIntensity(0.8f);
    vortex->setPhase(0.3f);
    vortex->setScale(0.9f);
    vortex->setIsOn(true);
    const auto vortexValues = valuesAtEachNotification(*vortex); // scale, intensity, phase
    vortex->reset();
    // Scale falls to 0.55 first, then intensity to 0, then phase to 0. No entry shows the switch
    // off, which is why it is checked separately below.
    EXPECT_EQ(*vortexValues,
              QStringList({"0.9 0.8 0.3 on", "0.55 0.8 0.3 on", "0.55 0 0.3 on", "0.55 0 0 on"}));
    EXPECT_EQ(vortex->scale(), 0.55f);
    EXPECT_FALSE(vortex->isOn());
}

TEST(VideoEffectTest, BindingsActOnTheLiveEffect) {
    const auto invert = makeMainThreadShared<InvertEffect>();
    // Two separate parameters() calls give two bindings. A write through one must be visible
    // through the other, so neither may keep its own copy of the value.
    const ParameterBinding first = invert->parameters().front().value;
    const ParameterBinding second = invert->parameters().front().value;
    first.set(0.2f);
    EXPECT_EQ(second.get(), 0.2f);
    EXPECT_EQ(invert->intensity(), 0.2f);
    invert->setIsOn(true);
    invert->reset();
    // The binding taken before reset reads the restored default of 1.
    EXPECT_EQ(first.get(), 1.0f);
    EXPECT_FALSE(invert->isOn());
}

TEST(VideoEffectTest, ABindingKeepsItsEffectAlive) {
    auto smear = makeMainThreadShared<SmearEffect>();
    // Made from the raw pointer, so the watch adds no owner and cannot itself keep the effect
    // alive.
    const DestructionWatch watch(smear.get());
    // Held in an optional so the test can choose when the binding lets go. The temporary parameter
    // list is gone after this line, leaving smear and this binding as owners.
    std::optional<ParameterBinding> binding = smear->parameters()[1].value;
    smear.reset();
    EXPECT_FALSE(watch.isDestroyed());
    // The effect must still be usable, not merely undestroyed, once the binding is its only owner.
    binding->set(0.4f);
    EXPECT_EQ(binding->get(), 0.4f);
    binding.reset();
    EXPECT_EQ(watch.thread(), qApp->thread()); // released on the main thread: at once
}

// The last release on another thread hands the destruction to the main thread.
TEST(VideoEffectThreadSafety, AnEffectReleasedLastOnAnotherThreadIsDestroyedOnTheMainThread) {
    auto zoom = makeMainThreadShared<ZoomEffect>();
    const DestructionWatch watch(zoom.get());
    std::optional<ParameterBinding> binding = zoom->parameters().front().value;
    zoom.reset();
    // The binding is the last owner by now, so this reset on the worker is the final release.
    // Joining makes sure it has happened before the checks.
    std::thread([&binding] { binding.reset(); }).join();
    // The main thread has been blocked in join and has not yet run the work handed to it, so the
    // effect still exists. Processing events before this line would break the check.
    EXPECT_FALSE(watch.isDestroyed());
    ASSERT_TRUE(waitUntil([&] { return bool(watch.isDestroyed()); }, 5000));
    EXPECT_EQ(watch.thread(), qApp->thread());
}
