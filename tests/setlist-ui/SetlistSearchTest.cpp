/*
 * Checks which songs a search text finds. The text is trimmed and compared without regard to case,
 * as a part of the song's note number, source or name, and a blank text matches. Tables of queries
 * cover the kinds of source, and a sweep over the notes 0 to 127 covers the numbers.
 */
#include "setlist-ui/SetlistSearch.h"
#include "playback/Song.h"

#include <gtest/gtest.h>

namespace {

Song searchSong(int note, const QString& name) {
    Song song;
    song.note = note;
    song.name = name;
    return song;
}

} // namespace

TEST(SetlistSearchTest, MatchesTheNoteTheSourceAndTheNameInLowerCase) {
    Song video = searchSong(3, QStringLiteral("Intro"));
    video.url = QUrl::fromLocalFile(QStringLiteral("/clips/clip_01.mov"));
    Song plasma = searchSong(4, {});
    plasma.generatorType = GeneratorType::plasma;
    Song kernel = searchSong(5, {});
    kernel.customGeneratorKernelName = QStringLiteral("warpTunnel");
    Song shader = searchSong(7, QStringLiteral("Sky"));
    shader.isfShaderName = QStringLiteral("Clouds");

    struct Case {
        const char* query;
        // A reference, so the songs must outlive the rows; they are locals declared above the
        // list.
        const Song& song;
        bool expected;
    };
    // "  3 " is trimmed and finds note 3, but "33" does not, since the query must lie within the
    // number and not the other way round.
    const QList<Case> cases{
        {"", video, true},
        {"   \n", video, true},
        {"clip", video, true},
        {"intro", video, true},
        {"MOV", video, true},
        {"  3 ", video, true},
        {"33", video, false},
        {"PLASMA", plasma, true},
        {"warptun", kernel, true},
        {"sky", shader, true},
        {"clouds", shader, false}, // a named ISF song shows its name, not
                                   // its shader
        {"é", video, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.query);
        // Decoded as UTF-8 because "é" takes more than one byte.
        EXPECT_EQ(SetlistSearch::matches(row.song, QString::fromUtf8(row.query)), row.expected);
    }
}

// The name "x" holds no digit, so the hits come from the note: 6 as the last digit (16, 106) or as
// the tens digit (60 to 69).
TEST(SetlistSearchTest, TheDigitSixFindsEveryNoteThatHoldsIt) {
    QList<int> found;
    for (int note = 0; note <= 127; ++note)
        if (SetlistSearch::matches(searchSong(note, QStringLiteral("x")), QStringLiteral("6")))
            found.append(note);
    EXPECT_EQ(found, (QList<int>{6,  16, 26, 36, 46, 56, 60, 61, 62,  63,  64,
                                 65, 66, 67, 68, 69, 76, 86, 96, 106, 116, 126}));
    EXPECT_TRUE(SetlistSearch::isEmpty(QStringLiteral(" \t")));
    EXPECT_FALSE(SetlistSearch::isEmpty(QStringLiteral(" a")));
}
