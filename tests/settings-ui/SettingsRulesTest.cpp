/*
 * Pins down the rules behind the settings screens without building a widget: how typed text
 * becomes a number, how numbers become text, and which rows, picker items and links there are to
 * show. The rules are called directly with plain values, and the results are compared with whole
 * lists or small tables of cases. Loops over the larger tables open a SCOPED_TRACE first, so that
 * a failure names the input that broke. The tests share no state and can run in any order.
 */
#include "playback/Song.h"
#include "settings-ui/AboutInfo.h"
#include "settings-ui/AudioInputChoices.h"
#include "settings-ui/GlobalStopCollision.h"
#include "settings-ui/GlobalStopDraft.h"
#include "settings-ui/OscAddressTable.h"
#include "settings-ui/PickerItems.h"
#include "settings-ui/SettingsNumbers.h"
#include "settings-ui/ShortcutTable.h"
#include "ui/StageStyle.h"

#include <gtest/gtest.h>

TEST(SettingsRulesTest, TheGlobalStopDraftTakesWholeNumbersClampedToANote) {
    // Text that is no whole number gives nullopt, while a number outside 0–127 is clamped: "200"
    // becomes 127 and "-5" becomes 0. Spaces and tabs around the number are dropped, a newline is
    // not. The two huge values mark the limit of the parser: the 20-digit one does not fit 64 bits
    // and is refused, not clamped, while the smallest 64-bit number still parses and then clamps
    // to 0.
    const std::vector<std::pair<QString, std::optional<int>>> cases = {
        {"64", 64},
        {"200", 127},
        {"-5", 0},
        {" \t64\t ", 64},
        {"+12", 12},
        {"0", 0},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1.5", std::nullopt},
        {"6 4", std::nullopt},
        {"\n64", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"-9223372036854775808", 0},
    };
    for (const auto& [text, note] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(GlobalStopDraft::noteFromText(text), note);
    }
    // An unset note reads the same as note 0, so the text cannot be turned back into "unset":
    // noteFromText("0") gives 0, not nullopt.
    EXPECT_EQ(GlobalStopDraft::textOf(std::nullopt), "0");
    EXPECT_EQ(GlobalStopDraft::textOf(42), "42");
}

TEST(SettingsRulesTest, OnlyASongsTriggerNoteCollidesWithTheGlobalStop) {
    Song triggered;
    triggered.note = 36;
    Song stoppedBy36;
    stoppedBy36.note = 40;
    stoppedBy36.stopNote = 36;
    // The colliding song stands second, so a check that looked at the first song only would fail
    // here. The first song has 36 as its stop note, which does not count, as the next line shows
    // on its own.
    EXPECT_TRUE(GlobalStopCollision::collides({stoppedBy36, triggered}, 36));
    EXPECT_FALSE(GlobalStopCollision::collides({stoppedBy36}, 36));
    // With no global stop set there is nothing to collide with, whatever the songs use.
    EXPECT_FALSE(GlobalStopCollision::collides({triggered}, std::nullopt));
}

TEST(SettingsRulesTest, TheOscTableFollowsThePrefixAndTheListenerState) {
    // The prefix is put in front of each address as it is, and the argument column is empty for
    // the command that takes none.
    EXPECT_EQ(OscAddressTable::rows("/show"),
              (QList<OscAddressTable::Row>{
                  {"/show/trigger", "<note> [velocity]", "Trigger clip by note (0–127)"},
                  {"/show/trigger/<note>", "[velocity]", "Note in address path"},
                  {"/show/stop", "", "Stop playback with fade-out"}}));
    struct Case {
        ListenerState state;
        QString text, symbol;
        QColor color;
    };
    // The port and the error message travel inside the state and must turn up in the text. Stopped
    // differs from listening by its symbol as well as by its color.
    const std::vector<Case> cases = {
        {ListenerState::listening(9000), "Listening on port 9000",
         "antenna.radiowaves.left.and.right.circle.fill", StageStyle::green},
        {ListenerState::error("Address in use"), "Error: Address in use",
         "exclamationmark.triangle.fill", StageStyle::red},
        {ListenerState::stopped(), "Stopped", "antenna.radiowaves.left.and.right.circle",
         StageStyle::secondaryText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const OscAddressTable::StateLook look = OscAddressTable::stateLook(c.state);
        EXPECT_EQ(look.text, c.text);
        EXPECT_EQ(look.symbol, c.symbol);
        EXPECT_EQ(look.color, c.color);
    }
}

TEST(SettingsRulesTest, PickersListScreensAndChannels) {
    using Item = PickerItems::Item;
    // Titles count from 1 but the stored values count from 0, so "Screen 3" stands for index 2.
    // Index 0 alone is marked as main.
    EXPECT_EQ(PickerItems::screens(1), QList<Item>({{"Screen 1 (Main)", 0}}));
    EXPECT_EQ(PickerItems::screens(3),
              QList<Item>({{"Screen 1 (Main)", 0}, {"Screen 2", 1}, {"Screen 3", 2}}));
    // No screens gives an empty list, not a placeholder item.
    EXPECT_TRUE(PickerItems::screens(0).isEmpty());
    EXPECT_TRUE(PickerItems::warnsOfSingleDisplay(1));
    EXPECT_FALSE(PickerItems::warnsOfSingleDisplay(2));
    const QList<Item> channels = PickerItems::channels("Omni (All)");
    // One entry for all channels, one divider and sixteen channels make 18. The divider pushes
    // each channel one place down, so channel n sits at index n + 1, while its value stays n;
    // value 0 belongs to the entry whose label the caller passes in.
    ASSERT_EQ(channels.size(), 18);
    EXPECT_EQ(channels[0], (Item{"Omni (All)", 0}));
    EXPECT_TRUE(channels[1].isDivider());
    EXPECT_EQ(channels[2], (Item{"Channel 1", 1}));
    EXPECT_EQ(channels[17], (Item{"Channel 16", 16}));
}

TEST(SettingsRulesTest, TheInputPickerStartsWithTheDefaultAndChannelsShowOnlyWhereThereIsAChoice) {
    using Input = AudioInputChoices::Input;
    // The default entry and the blank one after it are there even without devices. Real devices
    // therefore start at index 2, which is why the next check cuts the list with mid(2).
    EXPECT_EQ(AudioInputChoices::inputs({}), (QList<Input>{{"System Default", ""}, {}}));
    // Each device is given as ID, name and channel count. The list is deliberately unsorted, since
    // the picker must keep the order it was handed.
    const QList<AudioInputCapture::Device> devices = {
        {"six", "Stage Box", 6}, {"pair", "Mixer", 2}, {"mono", "Mic", 1}, {"three", "Odd", 3}};
    EXPECT_EQ(AudioInputChoices::inputs(devices).mid(2), (QList<Input>{
                                                             {"Stage Box (6 ch)", "six"},
                                                             {"Mixer (2 ch)", "pair"},
                                                             {"Mic (1 ch)", "mono"},
                                                             {"Odd (3 ch)", "three"},
                                                         }));
    // The list stays empty when there is no choice to make. For three channels it holds the full
    // pairs first (1-2), then the channel left over (3), then each channel as a single, so channel
    // 3 is listed twice under different labels.
    const std::vector<std::pair<QString, QStringList>> channelCases = {
        {"", {}},     // the system's default input
        {"gone", {}}, // an input no longer listed
        {"pair", {}}, // one stereo pair: nothing to pick
        {"mono", {}}, // one channel
        {"three", {"1-2 (Stereo)", "3 (Mono)", "Ch 1 (Mono)", "Ch 2 (Mono)", "Ch 3 (Mono)"}},
    };
    for (const auto& [deviceID, channels] : channelCases) {
        SCOPED_TRACE(deviceID.toStdString());
        EXPECT_EQ(AudioInputChoices::channels(devices, deviceID), channels);
    }
    EXPECT_EQ(AudioInputChoices::channels(devices, "six").size(), 9); // three pairs, six singles
}

TEST(SettingsRulesTest, TheNoiseGateReadsWithThreeDecimalsAndItsSliderCoversItsRange) {
    EXPECT_EQ(AudioInputChoices::noiseGateText(0.01f), "0.010");
    // The text is rounded, not cut: 0.0015 would read "0.001" if the fourth decimal were dropped.
    EXPECT_EQ(AudioInputChoices::noiseGateText(0.0015f), "0.002");
    EXPECT_EQ(AudioInputChoices::noiseGateText(0.1f), "0.100");
    // A gate goes to a whole slider step and back, which may move it by no more than 0.00005. Both
    // ends of the range are tried along with a value between them, so that the slider can reach
    // its limits.
    for (const float gate :
         {AudioInputChoices::smallestNoiseGate, 0.0123f, AudioInputChoices::largestNoiseGate}) {
        SCOPED_TRACE(gate);
        EXPECT_NEAR(AudioInputChoices::noiseGateAtStep(AudioInputChoices::noiseGateStep(gate)),
                    gate, 0.00005f);
    }
    // The slider's lowest step is 10, not 0. These two numbers tie the range constants to the step
    // size, so a change to either shows up here.
    EXPECT_EQ(AudioInputChoices::noiseGateStep(AudioInputChoices::smallestNoiseGate), 10);
    EXPECT_EQ(AudioInputChoices::noiseGateStep(AudioInputChoices::largestNoiseGate), 1000);
}

TEST(SettingsRulesTest, NumberFieldsReadOnlyWhatTheyCanTake) {
    // A port out of range is refused, not clamped as a note is: 65536 is one more than a quint16
    // holds and gives nullopt. Zero is accepted, and so are spaces around the number.
    const std::vector<std::pair<QString, std::optional<quint16>>> ports = {
        {"9000", 9000},       {" 0 ", 0},
        {"65535", 65535},     {"65536", std::nullopt},
        {"-1", std::nullopt}, {"90a", std::nullopt},
        {"", std::nullopt},   {"12.5", std::nullopt},
    };
    for (const auto& [text, port] : ports) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(SettingsNumbers::portFromText(text), port);
    }
    // Durations take fractions and turn negative values into 0. "inf" needs a check of its own,
    // because Qt's number parsing accepts it as a valid double.
    const std::vector<std::pair<QString, std::optional<double>>> durations = {
        {"500", 500.0},      {"250.5", 250.5},   {"-20", 0.0},
        {"x", std::nullopt}, {"", std::nullopt}, {"inf", std::nullopt},
    };
    for (const auto& [text, duration] : durations) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(SettingsNumbers::durationFromText(text), duration);
    }
    EXPECT_EQ(SettingsNumbers::numberText(1500), "1500");
    EXPECT_EQ(SettingsNumbers::volumeText(1.0), "100%");
    EXPECT_EQ(SettingsNumbers::volumeText(0.0), "0%");
    // Percentages are cut, not rounded: 0.999 gives 99.9 and reads "99%", so a volume just short
    // of full does not look like full.
    EXPECT_EQ(SettingsNumbers::volumeText(0.999), "99%");
    // The delay is held in seconds and shown in milliseconds: 0.12 × 1000 = 120.
    EXPECT_EQ(SettingsNumbers::videoDelayText(0.12), "120 ms");
    EXPECT_EQ(SettingsNumbers::videoDelayText(0.0), "0 ms");
}

TEST(SettingsRulesTest, TheShortcutCardListsElevenRowsInThreeGroups) {
    QStringList shown;
    // Titles and rows are flattened into one list, so a single comparison covers the wording, the
    // order and the group each row belongs to. The groups hold 4, 3 and 4 rows.
    for (const ShortcutTable::Group& group : ShortcutTable::groups()) {
        shown << group.title;
        for (const ShortcutTable::Row& row : group.rows)
            shown << row.key + " = " + row.action;
    }
    EXPECT_EQ(shown,
              QStringList({"Global Shortcuts", "Ctrl L = Go Live / Stop Output",
                           "Esc = Panic / Blackout", "T = Toggle Test Pattern", "Ctrl , = Settings",
                           "Projection Mapping", "Ctrl Shift G = Toggle Edit Mode",
                           "Ctrl Shift R = Reset Geometry", "Ctrl Enter = Confirm / Done",
                           "Setlist Management", "Ctrl S = Save Project", "Ctrl O = Load Project",
                           "Alt ↑/↓ = Move selected item", "Enter = Add new video (Quick Add)"}));
}

TEST(SettingsRulesTest, AboutLinksAreValidAndLibrariesShowTheirPagesWithoutTheScheme) {
    EXPECT_EQ(AboutInfo::tagline(), "Professional AV Trigger");
    // A build that names no address of the maker shows no link to one, never a stand-in.
    EXPECT_TRUE(AboutInfo::links().isEmpty());
    // The fields are the site, the mail address, the privacy page and the imprint, in that order.
    const AboutInfo::MakerAddresses all{"https://maker.test", "help@maker.test",
                                        "https://maker.test/privacy", "https://maker.test/imprint"};
    QList<AboutInfo::Link> links = AboutInfo::links(all);
    ASSERT_EQ(links.size(), 4);
    for (const AboutInfo::Link& link : links) {
        SCOPED_TRACE(link.label.toStdString());
        EXPECT_TRUE(link.url.isValid());
        // A mailto URL has no host, so a host is asked of the other links only.
        EXPECT_FALSE(link.url.host().isEmpty() && link.url.scheme() != "mailto");
    }
    // The address is given bare, and the link adds the mailto scheme.
    EXPECT_EQ(links[1].url, QUrl("mailto:help@maker.test"));
    // Each address left out takes its link with it.
    links = AboutInfo::links({"", "help@maker.test", "", "https://maker.test/imprint"});
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[0].label, "Support Email");
    EXPECT_EQ(links[1].label, "Imprint");
    const QList<AboutInfo::Acknowledgment> libraries = AboutInfo::acknowledgments();
    QStringList names;
    for (const AboutInfo::Acknowledgment& library : libraries) {
        names << library.name;
        EXPECT_EQ(library.sourcePage.scheme(), "https");
        // Putting the scheme back must give the exact page address, which proves that the shown
        // text loses nothing else, such as a closing slash.
        EXPECT_EQ("https://" + AboutInfo::linkText(library.sourcePage),
                  library.sourcePage.toString());
        EXPECT_TRUE(AboutInfo::creditLine(library).endsWith(" — " + library.licence));
    }
    EXPECT_EQ(names,
              QStringList({"Qt 6", "FFmpeg", "x265", "libarchive", "libqrencode", "PipeWire"}));
    // Only https is dropped. A plain http address keeps its scheme, so the reader can tell the two
    // apart.
    EXPECT_EQ(AboutInfo::linkText(QUrl("http://a.example")), "http://a.example");
    // The year is passed in, so this check does not depend on the clock.
    EXPECT_TRUE(AboutInfo::legalLine(2031).startsWith("© 2031 "));
}
