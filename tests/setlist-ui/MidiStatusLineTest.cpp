/*
 * Pins the text and the lit state that MidiStatusLine::of makes from the learn flag and the latest
 * signal text.
 */
#include "setlist-ui/MidiStatusLine.h"

#include <gtest/gtest.h>

TEST(MidiStatusLineTest, ShowsLearnWhileArmedElseTheLatestNoteLitOnlyForANoteOn) {
    // The armed flag wins even when a note text is there to show.
    const auto learning = MidiStatusLine::of(true, QStringLiteral("Note ON 60"));
    EXPECT_EQ(learning.text, MidiStatusLine::learnWaiting);
    EXPECT_TRUE(learning.isActive);
    const auto note = MidiStatusLine::of(false, QStringLiteral("Note ON: 60 (Ch: 1)"));
    EXPECT_EQ(note.text, QStringLiteral("Note ON: 60 (Ch: 1)"));
    EXPECT_TRUE(note.isActive);
    EXPECT_FALSE(MidiStatusLine::of(false, QStringLiteral("Waiting for MIDI signals...")).isActive);
    EXPECT_FALSE(MidiStatusLine::of(false, QStringLiteral("note on 60")).isActive);
}
