/*
 * Pins what committing a typed draft does to a song's note cells: write, keep, refuse or revert,
 * with the value and error text that go with it. The rows of each table run against a two-song
 * list, through forNote for the trigger note and forStopNote for the stop note. Only forNote looks
 * at the focus and insists on a free note; the stop cell reads a blank draft as no note.
 */
#include "setlist-ui/NoteCellCommit.h"
#include "SongWithNotes.h"

#include <gtest/gtest.h>

TEST(NoteCellCommitTest, TheNoteCellWritesOnlyAFreeEditedNote) {
    using Outcome = NoteCellCommit::Outcome;
    const QList<Song> songs{songWithNotes(60), songWithNotes(61)};
    const QUuid self = songs.at(0).id;
    struct Case {
        const char* draft;
        bool hasFocus;
        Outcome outcome;
        std::optional<int> value;
        QString error;
    };
    // Outer spaces are dropped, so " 64 " writes 64, but a trailing newline or an inner space
    // makes the draft invalid. "+60" reads as 60, the song's present note, so there is nothing to
    // write. While the cell has focus a bad or taken note is refused with a message; once it is
    // left, the same draft reverts without one.
    const QList<Case> cases{
        {" 64 ", true, Outcome::write, 64, {}},
        {"60", true, Outcome::keep, 60, {}},
        {"+60", false, Outcome::keep, 60, {}},
        {"-0", true, Outcome::write, 0, {}},
        {"128", true, Outcome::refuse, std::nullopt, QStringLiteral("Invalid (0-127)")},
        {"-1", true, Outcome::refuse, std::nullopt, QStringLiteral("Invalid (0-127)")},
        {"abc", true, Outcome::refuse, std::nullopt, QStringLiteral("Invalid (0-127)")},
        {"", true, Outcome::refuse, std::nullopt, QStringLiteral("Invalid (0-127)")},
        {"6 4", true, Outcome::refuse, std::nullopt, QStringLiteral("Invalid (0-127)")},
        {"64\n", true, Outcome::refuse, std::nullopt, QStringLiteral("Invalid (0-127)")},
        {"61", true, Outcome::refuse, std::nullopt, QStringLiteral("Note in use")},
        {"61", false, Outcome::revert, std::nullopt, {}},
        {"abc", false, Outcome::revert, std::nullopt, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.draft) + (row.hasFocus ? " (focused)" : " (left)"));
        const NoteCellCommit commit =
            NoteCellCommit::forNote(QString::fromUtf8(row.draft), self, songs, row.hasFocus);
        EXPECT_EQ(commit.outcome, row.outcome);
        EXPECT_EQ(commit.value, row.value);
        EXPECT_EQ(commit.error, row.error);
    }
    // 64 is free and the cell has focus, so the unknown id alone causes the revert.
    EXPECT_EQ(
        NoteCellCommit::forNote(QStringLiteral("64"), QUuid::createUuid(), songs, true).outcome,
        Outcome::revert); // the song has left the list
}

TEST(NoteCellCommitTest, TheStopCellWritesANoteOrNoneAndRefusesTheRest) {
    using Outcome = NoteCellCommit::Outcome;
    const QList<Song> songs{songWithNotes(60, 36), songWithNotes(61)};
    struct Case {
        const char* draft;
        int song;
        Outcome outcome;
        std::optional<int> value;
    };
    // A write without a value clears the stop note: the empty draft removes song 0's 36, but is a
    // keep for song 1, which has none.
    const QList<Case> cases{
        {"", 0, Outcome::write, std::nullopt},
        {" \t", 0, Outcome::write, std::nullopt},
        {"", 1, Outcome::keep, std::nullopt},
        {"36", 0, Outcome::keep, 36},
        {" 61", 0, Outcome::write, 61}, // another song's note is allowed, with a warning
        {"60", 0, Outcome::write, 60},  // its own note too
        {"-0", 1, Outcome::write, 0},
        {"200", 0, Outcome::refuse, std::nullopt},
        {"x", 0, Outcome::refuse, std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.draft);
        const NoteCellCommit commit =
            NoteCellCommit::forStopNote(QString::fromUtf8(row.draft), songs.at(row.song).id, songs);
        EXPECT_EQ(commit.outcome, row.outcome);
        EXPECT_EQ(commit.value, row.value);
        EXPECT_EQ(commit.error,
                  row.outcome == Outcome::refuse ? QStringLiteral("0–127 or empty") : QString());
    }
}
