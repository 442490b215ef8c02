/*
 * Pins the rules that judge a note: errors, which bar a trigger or stop note, and warnings, which
 * only tell of a collision. The functions get the songs and the global stop note as arguments and
 * answer with a message or with nothing, so the tests compare plain values and need no model.
 */
#include "setlist-ui/NoteRules.h"
#include "SongWithNotes.h"

#include <gtest/gtest.h>

TEST(NoteRulesTest, ATriggerNoteLiesInTheMidiRangeAndBelongsToOneSong) {
    const QList<Song> songs{songWithNotes(60), songWithNotes(61)};
    const QUuid self = songs.at(0).id;
    struct Case {
        std::optional<qint64> value;
        std::optional<QString> expected;
    };
    // Both ends of the range, 0 and 127, are valid. A missing value gets the same error as one out
    // of range.
    const QList<Case> cases{
        {60, std::nullopt}, // its own note
        {0, std::nullopt},
        {127, std::nullopt},
        {61, NoteRules::noteInUse},
        {128, NoteRules::invalidNote},
        {-1, NoteRules::invalidNote},
        {std::nullopt, NoteRules::invalidNote},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.value.value_or(-999));
        EXPECT_EQ(NoteRules::triggerNoteError(row.value, self, songs), row.expected);
    }
    // The 60 that passed above under its owner's id is in use here, since a null id matches no
    // song that could be left out of the search.
    EXPECT_EQ(NoteRules::triggerNoteError(60, QUuid(), songs), NoteRules::noteInUse); // a new song
    EXPECT_EQ(NoteRules::stopNoteError(127), std::nullopt);
    EXPECT_EQ(NoteRules::stopNoteError(200), NoteRules::invalidStopNote);
    EXPECT_EQ(NoteRules::stopNoteError(std::nullopt), NoteRules::invalidStopNote);
}

TEST(NoteRulesTest, WarningsNameEachCollisionTriggerNoteFirst) {
    EXPECT_EQ(NoteRules::triggerNoteWarning(36, 36), NoteRules::globalStopWarning);
    EXPECT_EQ(NoteRules::triggerNoteWarning(36, std::nullopt), std::nullopt);
    EXPECT_EQ(NoteRules::triggerNoteWarning(37, 36), std::nullopt);

    const Song other = songWithNotes(40);
    struct Case {
        const char* name;
        Song song;
        std::optional<int> globalStopNote;
        std::optional<QString> expected;
    };
    // Song 40 is the other song in the list, and the judged song is in the list too. A stop note
    // of 50 on a song triggered by 50 must not warn, so the search has to pass over the song
    // itself. When both collisions apply, the trigger warning comes first and a space joins the
    // two.
    const QList<Case> cases{
        {"no stop note", songWithNotes(50), 40, std::nullopt},
        {"its own trigger note", songWithNotes(50, 50), std::nullopt, std::nullopt},
        {"another song's note", songWithNotes(50, 40), std::nullopt,
         NoteRules::stopMatchesTriggerWarning},
        {"the global stop note", songWithNotes(50, 36), 36, NoteRules::stopMatchesGlobalWarning},
        {"both", songWithNotes(50, 40), 40,
         NoteRules::stopMatchesTriggerWarning + ' ' + NoteRules::stopMatchesGlobalWarning},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(NoteRules::stopNoteWarning(row.song, {other, row.song}, row.globalStopNote),
                  row.expected);
    }
}

TEST(NoteRulesTest, TheTriggerNoteWarningFollowsTheTypedText) {
    struct Case {
        const char* draft;
        bool isWarned; // the song's stored note is 60, the global stop note 36
    };
    // The draft is compared as a whole number, so "3" is 3 and not the start of 36. "3 6" is no
    // number, and the stored 60 is judged in its place.
    const QList<Case> cases{
        {"36", true},   {" 36\t", true}, {"+36", true},
        {"3", false},   {"60", false},   {"", false}, // no number yet: the stored note
        {"3 6", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.draft);
        EXPECT_EQ(NoteRules::typedTriggerNoteWarning(QString::fromUtf8(row.draft), 60, 36),
                  row.isWarned ? std::optional(NoteRules::globalStopWarning) : std::nullopt);
    }
    EXPECT_EQ(NoteRules::typedTriggerNoteWarning(QStringLiteral("x"), 36, 36),
              NoteRules::globalStopWarning); // the stored note collides
}
