/*
 * Checks the entries behind the Add menu and the Source menu as plain data, without building a
 * widget. Small builders make kernels and shaders with or without a compilation error, and
 * outline() turns the resulting entries into words, so that a row of a table can compare a whole
 * menu, dividers and check marks included. Single entries are then read by index for what the
 * outline leaves out, such as kind, name and symbol.
 */
#include "setlist-ui/SetlistMenus.h"

#include "playback/Song.h"

#include <gtest/gtest.h>

namespace {

using Kind = SetlistMenuEntry::Kind;

// Without an error the kernel counts as compiled and is offered; with one it is left out of both
// menus.
CustomGeneratorInfo kernel(const QString& name, const QString& displayName,
                           std::optional<QString> error = std::nullopt) {
    return {name, displayName, {}, false, error};
}

// The display name is the id up to its first dot, so "Glow.fs" appears as "Glow".
ISFShaderInfo isfShader(const QString& id, ISFShaderType type,
                        std::optional<QString> error = std::nullopt) {
    ISFShaderInfo info;
    info.id = id;
    info.displayName = id.section(QLatin1Char('.'), 0, 0);
    info.isfType = type;
    info.compilationError = error;
    return info;
}

// Each entry in a word: "-" for a divider, else the title, a star for a checked one.
QStringList outline(const QList<SetlistMenuEntry>& entries) {
    QStringList words;
    for (const SetlistMenuEntry& entry : entries) {
        if (entry.kind == Kind::divider)
            words << QStringLiteral("-");
        else
            words << entry.title + (entry.isChecked ? QStringLiteral("*") : QString());
    }
    return words;
}

// In menu order, because outlines are compared as whole lists. Plasma must stay at index 1, where
// the Source menu test puts its star.
const QStringList builtIns{"Noise Field", "Plasma", "Feedback Loop",    "Lissajous",
                           "Voronoi",     "Spiral", "Waveform Terrain", "Digital Rain"};

} // namespace

// The divider depends on what a manager lists, not on what compiled: a single broken kernel and a
// single broken shader still give two dividers with nothing after them.
TEST(SetlistMenusTest, TheAddMenuOffersWhatCompiledAfterADividerPerManagerThatListsAnything) {
    const QList<CustomGeneratorInfo> kernels{kernel("aurora", "Aurora"),
                                             kernel("broken", "Broken", "error: x")};
    // One shader per outcome: filters and transitions are left out, a source and one of unknown
    // type are offered, and a source that failed to compile is not.
    const QList<ISFShaderInfo> shaders{
        isfShader("Blur.fs", ISFShaderType::filter),
        isfShader("Fade.fs", ISFShaderType::transition),
        isfShader("Glow.fs", ISFShaderType::source),
        isfShader("Odd.isf", ISFShaderType::unknown),
        isfShader("Tunnel.fs", ISFShaderType::source, "Shader compilation failed"),
    };
    struct Case {
        const char* name;
        QList<CustomGeneratorInfo> kernels;
        QList<ISFShaderInfo> shaders;
        QStringList after; // what follows the built-in generators
    };
    // The slices pick single entries: kernels.mid(1) is the broken kernel, shaders.mid(4) is
    // Tunnel, and shaders.mid(2, 1) is Glow.
    const QList<Case> cases{
        {"no shaders", {}, {}, {}},
        {"both kinds", kernels, shaders, {"-", "Aurora", "-", "Glow", "Odd"}},
        {"nothing compiled", kernels.mid(1), shaders.mid(4), {"-", "-"}},
        {"ISF shaders alone", {}, shaders.mid(2, 1), {"-", "Glow"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const QList<SetlistMenuEntry> entries =
            SetlistMenus::addMenuEntries(row.kernels, row.shaders);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(outline(entries), (QStringList{"Video Files…", "-"} + builtIns + row.after));
    }

    const QList<SetlistMenuEntry> entries = SetlistMenus::addMenuEntries(kernels, shaders);
    // Index 11 follows from the layout: the video entry at 0, a divider at 1, eight built-ins at 2
    // to 9 and a divider at 10. Another divider at 12 puts Glow at 13, and Plasma is the second
    // built-in at 3.
    const SetlistMenuEntry& aurora = entries.at(11);
    EXPECT_EQ(aurora.kind, Kind::customGenerator);
    EXPECT_EQ(aurora.name, QStringLiteral("aurora"));
    EXPECT_EQ(aurora.symbol, QStringLiteral("doc.text"));
    const SetlistMenuEntry& glow = entries.at(13);
    EXPECT_EQ(glow.kind, Kind::isfShader);
    EXPECT_EQ(glow.name, QStringLiteral("Glow.fs"));
    EXPECT_EQ(glow.symbol, QStringLiteral("wand.and.stars"));
    EXPECT_EQ(entries.at(3).generator, GeneratorType::plasma);
    EXPECT_EQ(entries.at(3).symbol, QStringLiteral("sparkles"));
    EXPECT_FALSE(std::any_of(entries.cbegin(), entries.cend(),
                             [](const SetlistMenuEntry& entry) { return entry.isCheckable; }));
}

// Unlike in the Add menu, the second divider needs a compiled kernel: a list holding just the
// broken one ends after the built-ins. ISF shaders are not listed here, so a song that uses one
// has nothing checked.
TEST(SetlistMenusTest, TheSourceMenuChecksTheSongsOwnSourceAndOffersCompiledKernelsOnly) {
    const QList<CustomGeneratorInfo> kernels{kernel("aurora", "Aurora"),
                                             kernel("broken", "Broken", "error: x"),
                                             kernel("comet", "Comet")};
    Song plasma;
    plasma.generatorType = GeneratorType::plasma;
    Song comet;
    comet.customGeneratorKernelName = QStringLiteral("comet");
    Song isf;
    isf.isfShaderName = QStringLiteral("Glow.fs");
    Song video;
    video.url = QUrl::fromLocalFile(QStringLiteral("/clips/a.mp4"));
    QStringList plasmaChecked = builtIns;
    plasmaChecked[1] += QLatin1Char('*');
    struct Case {
        const char* name;
        Song song;
        QList<CustomGeneratorInfo> kernels;
        QStringList expected;
    };
    const QStringList head{"Choose Video…", "-"};
    const QList<Case> cases{
        {"a built-in generator", plasma, kernels,
         head + plasmaChecked + QStringList{"-", "Aurora", "Comet"}},
        {"a custom kernel", comet, kernels, head + builtIns + QStringList{"-", "Aurora", "Comet*"}},
        {"an ISF shader: nothing checked", isf, kernels,
         head + builtIns + QStringList{"-", "Aurora", "Comet"}},
        {"no kernel compiled: no second divider", video, kernels.mid(1, 1), head + builtIns},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(outline(SetlistMenus::sourceMenuEntries(row.song, row.kernels)), row.expected);
    }
    // Choosing a video is an action and not checkable, while the sources from index 2 on can carry
    // a mark. The last entry's name is the kernel's own "comet", not the title "Comet".
    const QList<SetlistMenuEntry> entries = SetlistMenus::sourceMenuEntries(comet, kernels);
    EXPECT_TRUE(entries.at(2).isCheckable);
    EXPECT_FALSE(entries.at(0).isCheckable);
    EXPECT_EQ(entries.last().name, QStringLiteral("comet"));
}
