/*
 * Tests the general settings tab against real managers whose displays, sound devices and file
 * dialogs are fakes. Values travel both ways: a control acted on must change its manager and the
 * settings file, and a manager changed from elsewhere must update the control. Restarts are played
 * by writing the settings to disk, destroying the managers and building new ones over the same
 * file. The tab is shown before its controls are checked, because Qt reports a child widget as
 * visible only while its ancestors are shown too.
 */
#include "SettingsManagers.h"
#include "audio/AudioMappingStore.h"
#include "audio/AudioMappings.h"
#include "playback/AudioOutput.h"
#include "playback/OptimizedCopies.h"
#include "playback/PlaybackSettings.h"
#include "playback/Setlist.h"
#include "playback/SetlistEditor.h"
#include "render/EffectManager.h"
#include "settings-ui/AudioInputChoices.h"
#include "settings-ui/AudioInputSection.h"
#include "settings-ui/AudioRoutingSection.h"
#include "settings-ui/FrameShareSection.h"
#include "settings-ui/GlobalStopTextField.h"
#include "settings-ui/MidiConfigurationSection.h"
#include "settings-ui/OscAddressRow.h"
#include "settings-ui/OscInputSection.h"
#include "settings-ui/OutputDisplaySection.h"
#include "settings-ui/PlaybackBehaviorSection.h"
#include "settings-ui/VideoOptimizationSection.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"
#include "triggers/OscTestPorts.h"
#include "ui/StageCallout.h"
#include "ui/StageStyle.h"
#include "ui/SymbolLabel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Replaces the field's text as the performer would and presses Return.
void typeAndReturn(QLineEdit* field, const QString& text) {
    // The text goes in as key events rather than through setText, so the field reacts as it does
    // to real typing. With an empty text only the Backspace and Return arrive, which commits an
    // empty field.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// Picks the item that stands for the value, as a click in the open list would.
void choose(QComboBox* picker, const QVariant& value) {
    // findData gives -1 when no item carries the value. The ASSERT then leaves this helper only;
    // the calling test is marked as failed but carries on.
    const int index = picker->findData(value);
    ASSERT_GE(index, 0);
    picker->setCurrentIndex(index);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
    // sent by hand for the code that listens to it.
    Q_EMIT picker->activated(index);
}

// The general tab over a settings file of its own.
struct GeneralTabFixture {
    // Two displays by default, so that the second screen can be selected; the screen picker's test
    // passes 1 to start with a single one.
    explicit GeneralTabFixture(int displayCount = 2)
        : managers(dir.filePath(QStringLiteral("defaults.json")), displayCount),
          tab(managers.general(), dialogs, managers.storage()) {
        tab.show();
    }
    // The order of the members matters: the managers need the folder's path and the tab refers to
    // both the managers and the dialogs. Being last, the tab is also destroyed first, while
    // everything it uses still exists.
    QTemporaryDir dir;
    SettingsManagers managers;
    // Answers the panels the tab opens itself, such as those of the mappings menu. The rows for
    // optimised copies ask managers.dialogs instead, which storage() hands over.
    ScriptedFileDialogs dialogs;
    GeneralSettingsTab tab;
};

// One control: what is set before, what the performer does, the stored key, and what the
// managers hold afterwards, also once they are made again from the settings file.
struct ControlCase {
    const char* name;
    const char* key;
    // Runs before the tab is built, so the tab starts from this state instead of having to follow
    // a change.
    std::function<void(SettingsManagers&)> before;
    std::function<void(GeneralSettingsTab&)> act;
    // Called twice, on the managers the tab worked on and on those made again from the file, so it
    // may only check values that survive a restart.
    std::function<void(SettingsManagers&)> expect;
};

} // namespace

// Each case gets its own folder and settings file, so no case sees what an earlier one stored. To
// cover another stored control, add a row with its key, its action and its expected value.
TEST(GeneralSettingsTabTest, EveryControlWritesItsManagersPropertyAndItsStoredKey) {
    // Used by the OSC switch case, where turning the listener on opens the port; a fixed number
    // could already be taken on the machine running the test.
    const quint16 oscPort = freeUdpPort();
    const auto noSetup = [](SettingsManagers&) {};
    const std::vector<ControlCase> cases = {
        {"target screen", "selectedScreenIndex", noSetup,
         [](GeneralSettingsTab& t) { choose(t.outputDisplay()->screenPicker(), 0); },
         [](SettingsManagers& m) { EXPECT_EQ(m.windowManager.selectedScreenIndex(), 0); }},
        {"share switch", "syphonEnabled", noSetup,
         [](GeneralSettingsTab& t) { t.frameShare()->enableSwitch()->click(); },
         [](SettingsManagers& m) { EXPECT_TRUE(m.syphonManager.isEnabled()); }},
        {"share name", "syphonServerName", noSetup,
         [](GeneralSettingsTab& t) { typeAndReturn(t.frameShare()->nameField(), "Stage Left"); },
         [](SettingsManagers& m) { EXPECT_EQ(m.syphonManager.serverName(), "Stage Left"); }},
        {"output device", "selectedAudioDeviceID", noSetup,
         [](GeneralSettingsTab& t) { choose(t.audioRouting()->devicePicker(), "hdmi"); },
         [](SettingsManagers& m) {
             // The picker's items carry device ids, not titles: "hdmi" is the id of the fake
             // output titled "HDMI Audio".
             EXPECT_EQ(m.videoModel.audio().selectedAudioDeviceID(), "hdmi");
         }},
        {"mute", "isAudioMuted", noSetup,
         [](GeneralSettingsTab& t) { t.audioRouting()->muteSwitch()->click(); },
         [](SettingsManagers& m) { EXPECT_TRUE(m.videoModel.audio().isMuted()); }},
        {"volume", "audioVolume", noSetup,
         [](GeneralSettingsTab& t) { t.audioRouting()->volumeSlider()->setValue(250); },
         [](SettingsManagers& m) { EXPECT_DOUBLE_EQ(m.videoModel.audio().volume(), 0.25); }},
        {"audio input", "AudioReactiveEngine.inputDevice", noSetup,
         [](GeneralSettingsTab& t) { choose(t.audioInput()->inputPicker(), "mixer"); },
         [](SettingsManagers& m) { EXPECT_EQ(m.audioReactiveEngine.selectedDeviceID(), "mixer"); }},
        {"MIDI channel", "midiFilterChannel", noSetup,
         [](GeneralSettingsTab& t) { choose(t.midiConfiguration()->channelPicker(), 5); },
         [](SettingsManagers& m) { EXPECT_EQ(m.midiManager.filterChannel(), 5); }},
        {"global stop switch", "globalStopNote", noSetup,
         [](GeneralSettingsTab& t) { t.midiConfiguration()->globalStopSwitch()->click(); },
         [](SettingsManagers& m) {
             // Switching the global stop on gives it a note at once, and that note is 0. An empty
             // optional means that it is off, so 0 must not be read as "none".
             EXPECT_EQ(m.videoModel.settings().globalStopNote(), std::optional<int>(0));
         }},
        {"global stop note", "globalStopNote",
         [](SettingsManagers& m) { m.videoModel.settings().setGlobalStopNote(0); },
         [](GeneralSettingsTab& t) {
             // White space around the digits does not count: this text is stored as note 64.
             typeAndReturn(t.midiConfiguration()->globalStopField(), "  64\t");
         },
         [](SettingsManagers& m) {
             EXPECT_EQ(m.videoModel.settings().globalStopNote(), std::optional<int>(64));
         }},
        {"OSC switch", "oscEnabled",
         [oscPort](SettingsManagers& m) { m.oscTriggerSource.setPort(oscPort); },
         [](GeneralSettingsTab& t) { t.oscInput()->enableSwitch()->click(); },
         [](SettingsManagers& m) { EXPECT_TRUE(m.oscTriggerSource.isEnabled()); }},
        {"OSC port", "oscPort", noSetup,
         [](GeneralSettingsTab& t) { typeAndReturn(t.oscInput()->portField(), "9123"); },
         [](SettingsManagers& m) { EXPECT_EQ(m.oscTriggerSource.port(), 9123); }},
        {"OSC channel", "oscChannel", noSetup,
         [](GeneralSettingsTab& t) { choose(t.oscInput()->channelPicker(), 16); },
         [](SettingsManagers& m) { EXPECT_EQ(m.oscTriggerSource.channel(), 16); }},
        {"OSC prefix", "oscAddressPrefix", noSetup,
         [](GeneralSettingsTab& t) { typeAndReturn(t.oscInput()->prefixField(), "show/"); },
         [](SettingsManagers& m) { EXPECT_EQ(m.oscTriggerSource.addressPrefix(), "/show"); }},
        {"auto-arm", "autoArmNext", noSetup,
         [](GeneralSettingsTab& t) { t.playbackBehavior()->autoArmSwitch()->click(); },
         [](SettingsManagers& m) { EXPECT_TRUE(m.videoModel.settings().autoArmNext()); }},
        {"confirm blackout", "confirmBlackout", noSetup,
         [](GeneralSettingsTab& t) { t.playbackBehavior()->confirmBlackoutSwitch()->click(); },
         [](SettingsManagers& m) { EXPECT_FALSE(m.videoModel.settings().confirmBlackout()); }},
        {"crossfade switch", "isCrossfadeEnabled", noSetup,
         [](GeneralSettingsTab& t) { t.playbackBehavior()->crossfadeSwitch()->click(); },
         [](SettingsManagers& m) { EXPECT_TRUE(m.videoModel.settings().isCrossfadeEnabled()); }},
        {"crossfade duration", "crossfadeDuration",
         [](SettingsManagers& m) { m.videoModel.settings().setIsCrossfadeEnabled(true); },
         [](GeneralSettingsTab& t) {
             // The crossfade row is hidden while crossfade is off, so the setup turns it on before
             // the duration is typed.
             typeAndReturn(t.playbackBehavior()->crossfadeField(), "750");
         },
         [](SettingsManagers& m) {
             EXPECT_DOUBLE_EQ(m.videoModel.settings().crossfadeDuration(), 750);
         }},
        {"stop fade below zero", "stopFadeOutDuration", noSetup,
         [](GeneralSettingsTab& t) { typeAndReturn(t.playbackBehavior()->stopFadeField(), "-20"); },
         [](SettingsManagers& m) {
             // A negative time is stored as 0 rather than refused: -20 would otherwise leave the
             // earlier duration in place.
             EXPECT_DOUBLE_EQ(m.videoModel.settings().stopFadeOutDuration(), 0);
         }},
        {"video delay", "videoLatencyOffset", noSetup,
         [](GeneralSettingsTab& t) { t.playbackBehavior()->delaySlider()->setValue(12); },
         [](SettingsManagers& m) {
             // One step of the delay slider is a hundredth of a second, so step 12 is stored as
             // 0.12.
             EXPECT_DOUBLE_EQ(m.videoModel.settings().videoLatencyOffset(), 0.12);
         }},
        {"video delay reset", "videoLatencyOffset",
         [](SettingsManagers& m) { m.videoModel.settings().setVideoLatencyOffset(0.3); },
         [](GeneralSettingsTab& t) { t.playbackBehavior()->delayResetButton()->click(); },
         [](SettingsManagers& m) {
             // The reset stores a zero and does not remove the key: the check after the cases'
             // actions expects the key to be present here as well.
             EXPECT_DOUBLE_EQ(m.videoModel.settings().videoLatencyOffset(), 0);
         }},
        {"optimise on import", "optimizeOnImport", noSetup,
         [](GeneralSettingsTab& t) { t.videoOptimization()->optimizeSwitch()->click(); },
         [](SettingsManagers& m) { EXPECT_FALSE(m.videoModel.settings().optimizeOnImport()); }},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // The path is kept outside the inner block because two sets of managers, one after the
        // other, open the same file.
        const QString file = dir.filePath(QStringLiteral("defaults.json"));
        {
            SettingsManagers managers(file);
            c.before(managers);
            // This tab shares managers.dialogs with the storage rows, as no case here opens a file
            // panel.
            GeneralSettingsTab tab(managers.general(), managers.dialogs, managers.storage());
            tab.show();
            c.act(tab);
            c.expect(managers);
            // Looking for the key itself catches a value that is right in memory but was never
            // stored, or was stored under another name. Renaming a key would lose the settings
            // users already have.
            EXPECT_TRUE(managers.defaults.contains(QString::fromLatin1(c.key)));
            // Puts pending changes on disk while the managers are still alive; the restarted ones
            // below can only know what the file holds.
            ASSERT_TRUE(managers.defaults.flush());
        }
        // Built after the block has destroyed the tab and the first managers, so nothing but the
        // file links the two runs.
        SettingsManagers restarted(file);
        c.expect(restarted);
    }
}

// Here the managers are changed directly and no control is touched, so the controls can only be
// right if the tab listens to the managers' changes. The tab is never hidden or rebuilt in
// between.
TEST(GeneralSettingsTabTest, ControlsShowWhatOtherPartsOfTheProgramChanged) {
    GeneralTabFixture f;
    SettingsManagers& m = f.managers;
    // The stored index starts at 1, the second screen, so choosing 0 is a real change that the
    // picker has to follow.
    m.windowManager.setSelectedScreenIndex(0);
    EXPECT_EQ(f.tab.outputDisplay()->screenPicker()->currentIndex(), 0);
    m.syphonManager.setIsEnabled(true);
    m.syphonManager.setServerName(QStringLiteral("Booth"));
    EXPECT_TRUE(f.tab.frameShare()->enableSwitch()->isChecked());
    EXPECT_TRUE(f.tab.frameShare()->details()->isVisible());
    EXPECT_EQ(f.tab.frameShare()->nameField()->text(), "Booth");
    m.videoModel.audio().setIsMuted(true);
    // Chosen for its rounding: 0.575 shows as 57%, not 58%. The opacity of 0.6 checked next comes
    // from the mute, which dims the volume row.
    m.videoModel.audio().setVolume(0.575);
    EXPECT_TRUE(f.tab.audioRouting()->muteSwitch()->isChecked());
    EXPECT_DOUBLE_EQ(f.tab.audioRouting()->volumeRowOpacity(), 0.6);
    EXPECT_EQ(f.tab.audioRouting()->volumeText()->text(), "57%");
    m.midiManager.setFilterChannel(3);
    EXPECT_EQ(f.tab.midiConfiguration()->channelPicker()->currentData(), 3);
    // Setting a note from outside also opens the details below the switch, as the switch itself
    // would.
    m.videoModel.settings().setGlobalStopNote(99);
    EXPECT_EQ(f.tab.midiConfiguration()->globalStopField()->text(), "99");
    EXPECT_TRUE(f.tab.midiConfiguration()->globalStopDetails()->isVisible());
    m.oscTriggerSource.setChannel(2);
    EXPECT_EQ(f.tab.oscInput()->channelPicker()->currentData(), 2);
    // Three views of one value: 0.25 seconds is slider step 25, reads "250 ms", and brings up the
    // reset button because the delay is not zero.
    m.videoModel.settings().setVideoLatencyOffset(0.25);
    EXPECT_EQ(f.tab.playbackBehavior()->delaySlider()->value(), 25);
    EXPECT_EQ(f.tab.playbackBehavior()->delayText()->text(), "250 ms");
    EXPECT_TRUE(f.tab.playbackBehavior()->delayResetButton()->isVisible());
    m.videoModel.settings().setIsCrossfadeEnabled(false);
    EXPECT_FALSE(f.tab.playbackBehavior()->crossfadeRow()->isVisible());
}

TEST(GeneralSettingsTabTest, TheScreenPickerListsTheDisplaysConnectedNow) {
    GeneralTabFixture f(1);
    OutputDisplaySection* section = f.tab.outputDisplay();
    ASSERT_EQ(section->screenPicker()->count(), 1);
    EXPECT_EQ(section->screenPicker()->itemText(0), "Screen 1 (Main)");
    EXPECT_TRUE(section->singleDisplayNote()->isVisible());
    // The stored index 1 matches no item while one display is connected: nothing is selected.
    EXPECT_EQ(section->screenPicker()->currentIndex(), -1);
    // Plugging in the second display makes index 1 valid again, and the picker returns to it. That
    // works only because the stored choice was left alone while no item matched it.
    f.managers.displays().setDisplays({FakeDisplayList::make(0), FakeDisplayList::make(1)});
    ASSERT_EQ(section->screenPicker()->count(), 2);
    EXPECT_EQ(section->screenPicker()->itemText(1), "Screen 2");
    EXPECT_EQ(section->screenPicker()->currentIndex(), 1);
    EXPECT_FALSE(section->singleDisplayNote()->isVisible());
}

// Typed text has three outcomes: a whole number in range is stored, one out of range is moved to
// the nearest end of 0 to 127, and anything else is dropped and the field shows the stored note
// again.
TEST(GeneralSettingsTabTest, TheGlobalStopFieldTakesOnlyWholeNumbersClampedToANote) {
    GeneralTabFixture f;
    PlaybackSettings& settings = f.managers.videoModel.settings();
    settings.setGlobalStopNote(10);
    GlobalStopTextField* field = f.tab.midiConfiguration()->globalStopField();
    struct Case {
        QString typed;
        std::optional<int> note; // stored afterwards
        QString shown;
    };
    // The order counts, since all cases share one field. "+7" stores 7, and each later text is
    // refused, so the 7 must still be there. The last one is a whole number but far too large for
    // an int, so it is refused where 200 is clamped to 127.
    const std::vector<Case> cases = {
        {"200", 127, "127"}, {"-5", 0, "0"}, {" 64 ", 64, "64"}, {"+7", 7, "7"},
        {"abc", 7, "7"},     {"", 7, "7"},   {"1.5", 7, "7"},    {"99999999999999999999", 7, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        typeAndReturn(field, c.typed);
        EXPECT_EQ(settings.globalStopNote(), c.note);
        EXPECT_EQ(field->text(), c.shown);
    }
    // Typing the note the field already holds writes nothing; leaving the field commits too.
    QSignalSpy writes(&settings, &PlaybackSettings::globalStopNoteChanged);
    typeAndReturn(field, "7");
    EXPECT_EQ(writes.count(), 0);
    // setText does not emit editingFinished, so the next line sends it, standing in for the focus
    // leaving the field without Return.
    field->setText(QStringLiteral("33"));
    Q_EMIT field->editingFinished();
    EXPECT_EQ(settings.globalStopNote(), std::optional<int>(33));
    // Switching the note off hides the row and removes the stored key.
    f.tab.midiConfiguration()->globalStopSwitch()->click();
    EXPECT_FALSE(f.tab.midiConfiguration()->globalStopDetails()->isVisible());
    EXPECT_FALSE(f.managers.defaults.contains(QStringLiteral("globalStopNote")));
}

// The warning depends on two things, the songs' notes and the global stop note, and must be worked
// out again when either changes. A new song on note 36 brings it up, and moving the global stop to
// 37 takes it away with the song unchanged.
TEST(GeneralSettingsTabTest, TheCollisionWarningFollowsTheSongsTriggerNotesOnly) {
    GeneralTabFixture f;
    VideoPlayerModel& model = f.managers.videoModel;
    model.settings().setGlobalStopNote(36);
    StageCallout* warning = f.tab.midiConfiguration()->collisionWarning();
    EXPECT_FALSE(warning->isVisible());
    model.editor().addGeneratorSong(GeneratorType::plasma, 36, false);
    EXPECT_TRUE(warning->isVisible());
    model.settings().setGlobalStopNote(37);
    EXPECT_FALSE(warning->isVisible());
}

// Takes the listener through stopped, failed and listening, then checks the address table against
// the prefix.
TEST(GeneralSettingsTabTest, TheOscAddressTableAndStateFollowTheListener) {
    GeneralTabFixture f;
    OscTriggerSource& source = f.managers.oscTriggerSource;
    OscInputSection* osc = f.tab.oscInput();
    EXPECT_FALSE(osc->details()->isVisible());
    EXPECT_EQ(osc->stateLabel()->text(), "Stopped");
    // A port another program holds: the listener's error shows in red.
    const auto holder = loopbackSocket();
    // Port 0 lets the system pick a free port. The socket stays open to the end of the test, so
    // the listener cannot get that port however late it tries.
    ASSERT_TRUE(holder->bind(QHostAddress::AnyIPv4, 0));
    // Set while the listener is still off, so that its very first attempt meets the port in use.
    source.setPort(holder->localPort());
    osc->enableSwitch()->click();
    EXPECT_TRUE(osc->details()->isVisible());
    // The state may change only after events have been processed, so the test waits for it instead
    // of reading the label straight after the click.
    EXPECT_TRUE(waitUntil([osc] { return osc->stateLabel()->text().startsWith("Error: "); }));
    EXPECT_EQ(osc->stateLabel()->color(), StageStyle::red);
    const quint16 port = freeUdpPort();
    // Committing another port is enough to recover from the error: the switch stays on and is not
    // clicked again.
    typeAndReturn(osc->portField(), QString::number(port));
    EXPECT_TRUE(waitUntil([osc, port] {
        return osc->stateLabel()->text() == QStringLiteral("Listening on port %1").arg(port);
    }));
    // Text that is no port leaves the port as it was.
    typeAndReturn(osc->portField(), "70000");
    // 70000 is above 65535, the highest port number. It is refused rather than clamped, unlike a
    // global stop note that is too high.
    EXPECT_EQ(source.port(), port);
    EXPECT_EQ(osc->portField()->text(), QString::number(port));

    QStringList addresses;
    // Address and arguments are joined with a bar so that one list covers both. The stop row takes
    // no arguments, so its entry ends with the bar.
    for (const OscAddressRow* row : osc->addressRows())
        addresses << row->address() + "|" + row->args();
    EXPECT_EQ(addresses, QStringList({"/corvanel/trigger|<note> [velocity]",
                                      "/corvanel/trigger/<note>|[velocity]", "/corvanel/stop|"}));
    // Typed without Return at first: the table already shows the address the prefix would give,
    // with the slashes put right. Return then tidies the field itself, from "show/" to "/show".
    osc->prefixField()->clear();
    QTest::keyClicks(osc->prefixField(), "show/");
    EXPECT_EQ(osc->addressRows().first()->address(), "/show/trigger");
    QTest::keyClick(osc->prefixField(), Qt::Key_Return);
    EXPECT_EQ(osc->prefixField()->text(), "/show");
}

TEST(GeneralSettingsTabTest, ShowingTheTabListsTheSoundOutputsAndInputsAgain) {
    GeneralTabFixture f;
    QComboBox* devices = f.tab.audioRouting()->devicePicker();
    QComboBox* inputs = f.tab.audioInput()->inputPicker();
    // The system default plus the two fake outputs.
    ASSERT_EQ(devices->count(), 3);
    EXPECT_EQ(devices->itemText(0), "System Default");
    ASSERT_EQ(inputs->count(), 5); // the default, a divider and three inputs
    // Devices plugged in while the tab was hidden, unannounced.
    f.managers.audioDevices->list.append({QStringLiteral("usb"), QStringLiteral("USB Audio"), 2});
    f.managers.audioInputs->inputs.append({QStringLiteral("usb"), QStringLiteral("USB Mic"), 1});
    // Showing the tab again is what makes it read the lists; the fakes were changed directly and
    // sent no signal. The new devices are added at the end and the default stays selected in both
    // pickers.
    f.tab.hide();
    f.tab.show();
    ASSERT_EQ(devices->count(), 4);
    EXPECT_EQ(devices->itemText(3), "USB Audio");
    EXPECT_EQ(devices->currentIndex(), 0);
    ASSERT_EQ(inputs->count(), 6);
    EXPECT_EQ(inputs->itemText(5), "USB Mic (1 ch)");
    EXPECT_EQ(inputs->currentIndex(), 0);
}

// An input with one or two channels leaves nothing to choose, so its row is hidden and its list is
// empty. The same holds for the default input, whose id is the empty string.
TEST(GeneralSettingsTabTest, TheChannelPickerShowsOnlyForAnInputWithAChoice) {
    GeneralTabFixture f;
    AudioInputSection* input = f.tab.audioInput();
    const std::vector<std::pair<const char*, int>> cases = {
        {"", 0},
        {"mic", 0},
        {"mixer", 0},
        {"interface", 6}, // four channels: two pairs, four singles
    };
    for (const auto& [deviceID, channels] : cases) {
        SCOPED_TRACE(deviceID);
        choose(input->inputPicker(), QString::fromLatin1(deviceID));
        EXPECT_EQ(input->channelRow()->isVisible(), channels > 0);
        EXPECT_EQ(input->channelPicker()->count(), channels);
    }
    // Pairs come before single channels, so for four channels the items are 1-2, 3-4, then
    // channels 1 to 4. Index 1 is therefore the second pair.
    EXPECT_EQ(input->channelPicker()->itemText(1), "3-4 (Stereo)");
    // The engine keeps the position in this list, not a channel number; changing the order of the
    // items would change what a given index means.
    choose(input->channelPicker(), 1);
    EXPECT_EQ(f.managers.audioReactiveEngine.selectedChannelIndex(), 1);
}

// The channel and the noise gate live with the engine only: a restart begins with the first
// channel and a gate of 0.01 again.
TEST(GeneralSettingsTabTest, TheChannelAndTheNoiseGateAreTheEnginesAndNotStored) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("defaults.json"));
    {
        // The block ends the first run: the tab and its managers are gone before the file is
        // opened again.
        SettingsManagers m(file);
        ScriptedFileDialogs dialogs;
        GeneralSettingsTab tab(m.general(), dialogs, m.storage());
        tab.show();
        AudioInputSection* input = tab.audioInput();
        choose(input->inputPicker(), "interface");
        // Any index but 0 would do, since 0 is what the restart must come back to. Index 4 is the
        // single channel 3, after two pairs and channels 1 and 2.
        choose(input->channelPicker(), 4);
        EXPECT_EQ(m.audioReactiveEngine.selectedChannelIndex(), 4);
        // A slider step is a ten-thousandth, so 250 gives 0.025. Values beyond the range are held
        // at its ends, 0.001 and 0.100.
        const std::vector<std::pair<int, const char*>> ends = {
            {0, "0.001"}, {100000, "0.100"}, {250, "0.025"}}; // the slider stops at its ends
        for (const auto& [step, text] : ends) {
            input->noiseGateSlider()->setValue(step);
            EXPECT_EQ(input->noiseGateText()->text(), text);
            // The engine's threshold is compared as formatted text, which avoids an exact
            // comparison of floating-point values.
            EXPECT_EQ(AudioInputChoices::noiseGateText(m.audioReactiveEngine.noiseGateThreshold()),
                      text);
        }
        ASSERT_TRUE(m.defaults.flush());
    }
    SettingsManagers restarted(file);
    // The device is stored and comes back, which shows that the file was read; the channel and the
    // gate beside it return to their defaults.
    EXPECT_EQ(restarted.audioReactiveEngine.selectedDeviceID(), "interface");
    EXPECT_EQ(restarted.audioReactiveEngine.selectedChannelIndex(), 0);
    EXPECT_FLOAT_EQ(restarted.audioReactiveEngine.noiseGateThreshold(),
                    AudioReactiveEngine::defaultNoiseGate);
}

TEST(GeneralSettingsTabTest, TheAudioInputCardFollowsTheEngine) {
    GeneralTabFixture f;
    AudioReactiveEngine& engine = f.managers.audioReactiveEngine;
    AudioInputSection* input = f.tab.audioInput();
    EXPECT_EQ(input->inputPicker()->currentIndex(), 0);
    EXPECT_EQ(input->noiseGateText()->text(), "0.010");
    engine.setSelectedDeviceID(QStringLiteral("interface"));
    // Index 5 exists only in the list of the four-channel input, so that input is selected first.
    // After two pairs it is the fourth single channel.
    engine.setSelectedChannelIndex(5);
    engine.setNoiseGateThreshold(0.05f);
    EXPECT_EQ(input->inputPicker()->currentData(), "interface");
    EXPECT_TRUE(input->channelRow()->isVisible());
    EXPECT_EQ(input->channelPicker()->currentText(), "Ch 4 (Mono)");
    // 0.05 divided by a step of 0.0001 is 500.
    EXPECT_EQ(input->noiseGateSlider()->value(), 500);
    EXPECT_EQ(input->noiseGateText()->text(), "0.050");

    // "Active" shows only while the analysis listens.
    EXPECT_FALSE(input->activeLabel()->isVisible());
    // Starting the effects is what makes the engine listen here; choosing a device above was not
    // enough to show the label.
    EffectManager effects(f.managers.defaults);
    engine.startEffects(effects);
    ASSERT_TRUE(engine.isActive());
    EXPECT_TRUE(input->activeLabel()->isVisible());
    EXPECT_EQ(input->activeLabel()->text(), "Active");
    engine.stopCapture();
    EXPECT_FALSE(input->activeLabel()->isVisible());

    // The chosen input unplugged: refreshing lists what is left and falls back to the default.
    f.managers.audioInputs->inputs.removeFirst();
    input->refreshButton()->click();
    EXPECT_EQ(input->inputPicker()->count(), 4);
    EXPECT_EQ(input->inputPicker()->currentIndex(), 0);
    // The fallback reaches the engine too: its id becomes the empty string of the default, so
    // picker and engine agree.
    EXPECT_EQ(engine.selectedDeviceID(), "");
    EXPECT_FALSE(input->channelRow()->isVisible());
}

TEST(GeneralSettingsTabTest, TheMappingsMenuExportsImportsMergesAndClears) {
    GeneralTabFixture f;
    AudioMappings& mappings = f.managers.audioReactiveEngine.mappings();
    mappings.addMapping(QStringLiteral("zoom.amount"), AudioBand::bass);
    QMenu* menu = f.tab.audioInput()->mappingsMenu();
    EXPECT_EQ(f.tab.audioInput()->mappingsButton()->menu(), menu);
    QStringList titles;
    // The separator is an action as well and takes a place in the list. That is why Clear All is
    // run as index 4 below, and a new entry would shift these numbers.
    for (const QAction* action : menu->actions())
        titles << (action->isSeparator() ? QStringLiteral("—") : action->text());
    ASSERT_EQ(titles, QStringList({"Export Mappings…", "Import Mappings…", "Merge Mappings…", "—",
                                   "Clear All"}));
    const auto run = [menu](int index) { menu->actions().at(index)->trigger(); };
    const auto parameters = [&mappings] {
        QStringList ids;
        for (const AudioMapping& mapping : mappings.mappings())
            ids << mapping.parameterID;
        return ids;
    };

    const QString exported = f.dir.filePath(QStringLiteral("Exported.json"));
    f.dialogs.answers = {QUrl::fromLocalFile(exported)};
    run(0);
    ASSERT_EQ(f.dialogs.questions.size(), 1);
    EXPECT_EQ(f.dialogs.questions[0].proposedName, "AudioMappings.json");
    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared byte for byte with the store's own encoding, so the export adds nothing around it.
    EXPECT_EQ(file.readAll(), AudioMappingStore::encode(mappings.mappings()));

    AudioMapping blur;
    blur.parameterID = QStringLiteral("blur.radius");
    const QString other = f.dir.filePath(QStringLiteral("Other.json"));
    QFile otherFile(other);
    ASSERT_TRUE(otherFile.open(QIODevice::WriteOnly));
    otherFile.write(AudioMappingStore::encode({blur}));
    // Closing writes out what is still buffered, so that the merge reads the complete file.
    otherFile.close();
    f.dialogs.answers = {QUrl::fromLocalFile(other)};
    run(2); // merged: the list keeps its own
    EXPECT_EQ(parameters(), QStringList({"zoom.amount", "blur.radius"}));
    f.dialogs.answers = {QUrl::fromLocalFile(exported)};
    // The exported file was written before the merge and holds only zoom.amount, so an import that
    // merely added would leave blur.radius in the list.
    run(1); // replaced by the exported file
    EXPECT_EQ(parameters(), QStringList({"zoom.amount"}));

    // Clear All asks nothing and stores the empty list.
    run(4);
    EXPECT_TRUE(mappings.mappings().isEmpty());
    // One question each for the export, the merge and the import. Clear All added none.
    EXPECT_EQ(f.dialogs.questions.size(), 3);
    // A second object over the same settings reads what was stored, which shows that the clearing
    // went further than the list in memory.
    EXPECT_TRUE(AudioMappings(f.managers.defaults).mappings().isEmpty());
}

TEST(GeneralSettingsTabTest, TheStorageRowsShowChangeAndClearTheFolderOfCopies) {
    GeneralTabFixture fixture;
    VideoOptimizationSection* section = fixture.tab.videoOptimization();
    OptimizedCopies& copies = fixture.managers.videoModel.optimizedCopies();
    EXPECT_EQ(section->folderPath()->toolTip(), copies.displayPath());
    EXPECT_EQ(section->usedSpace()->text(), QStringLiteral("Used: 0 bytes"));

    // Another folder, holding a copy and a file of the user's own.
    const QString chosen = fixture.dir.filePath(QStringLiteral("copies"));
    QDir().mkpath(chosen);
    // Only files that look like copies count as used space: 2000 bytes show as 2.0 kB, while the
    // 500 bytes of notes.txt are left out of the sum.
    TestFiles::write(chosen + QStringLiteral("/a_0123456789abcdef_hevc.mov"),
                     QByteArray(2000, 'c'));
    TestFiles::write(chosen + QStringLiteral("/notes.txt"), QByteArray(500, 'n'));
    // These rows ask managers.dialogs, not the fixture's own dialogs. The first click gets the
    // cancel, the second the folder.
    fixture.managers.dialogs.answers = {std::nullopt, QUrl::fromLocalFile(chosen)};
    section->changeButton()->click(); // cancelled: nothing changes
    EXPECT_FALSE(fixture.managers.defaults.contains(OptimizedCopies::outputDirectoryKey));
    section->changeButton()->click();
    EXPECT_EQ(fixture.managers.dialogs.questions.last().message,
              QStringLiteral("Choose the folder for optimized video files."));
    EXPECT_EQ(fixture.managers.defaults.stringValue(OptimizedCopies::outputDirectoryKey), chosen);
    EXPECT_EQ(section->folderPath()->toolTip(), chosen);
    EXPECT_EQ(section->usedSpace()->text(), QStringLiteral("Used: 2.0 kB"));

    // The folder is not really opened: storage() passes in a callback that records the path.
    section->showButton()->click();
    EXPECT_EQ(fixture.managers.shownFolders, QStringList{chosen});

    // Clear asks first; declined, the copy stays.
    fixture.managers.isClearConfirmed = false;
    section->clearButton()->click();
    EXPECT_TRUE(QFile::exists(chosen + QStringLiteral("/a_0123456789abcdef_hevc.mov")));
    fixture.managers.isClearConfirmed = true;
    section->clearButton()->click();
    // Both clicks asked, the declined one included.
    EXPECT_EQ(fixture.managers.clearQuestions, 2);
    EXPECT_FALSE(QFile::exists(chosen + QStringLiteral("/a_0123456789abcdef_hevc.mov")));
    // Clearing removes the copy but neither the folder nor the user's other files in it, which
    // matters because any folder can be chosen.
    EXPECT_TRUE(QFile::exists(chosen + QStringLiteral("/notes.txt")));
    EXPECT_EQ(section->usedSpace()->text(), QStringLiteral("Used: 0 bytes"));
}
