/*
 * Turns the entries that `menus` gives for one song into a menu: dividers become separators, the
 * rest actions with a symbol, title and check state. Triggering an action maps its entry to a
 * source change and hands that to `commands`. A video file is picked through the file dialog
 * first, and videoChosen follows once the command has been called.
 */
#include "setlist-ui/SourceMenu.h"

#include "platform/FileDialogs.h"
#include "playback/Song.h"
#include "playback/SongSourceChange.h"
#include "setlist-ui/SetlistEditCommands.h"
#include "setlist-ui/SetlistMenus.h"
#include "setlist-ui/VideoFiles.h"
#include "ui/SymbolIcon.h"
#include "ui/TrailingCheckMarkStyle.h"

SourceMenu::SourceMenu(SetlistEditCommands& commands, const SetlistMenus& menus,
                       FileDialogs& fileDialogs, const Song& song, QWidget* parent)
    : QMenu(parent) {
    // setStyle takes no ownership, so the menu becomes the style's parent and deletes it.
    auto* style = new TrailingCheckMarkStyle;
    style->setParent(this);
    setStyle(style);
    const QUuid songID = song.id;
    for (const SetlistMenuEntry& entry : menus.sourceMenu(song)) {
        using Kind = SetlistMenuEntry::Kind;
        if (entry.kind == Kind::divider) {
            addSeparator();
            continue;
        }
        QAction* action = addAction(SymbolIcon::icon(entry.symbol), entry.title);
        action->setCheckable(entry.isCheckable);
        action->setChecked(entry.isChecked);
        // The id and the entry are copied because the song and the entry list may be gone when the
        // action fires; `commands` and `fileDialogs` are held by reference and must outlive the
        // menu.
        connect(action, &QAction::triggered, this, [this, &commands, &fileDialogs, songID, entry] {
            switch (entry.kind) {
            case Kind::videoFiles:
                // With no file chosen, neither the command nor the signal is sent.
                if (const auto url = fileDialogs.chooseFileToOpen(VideoFiles::nameFilters())) {
                    commands.changeSource(songID, {SongSourceChange::Video{*url}});
                    Q_EMIT videoChosen({*url, songID});
                }
                return;
            case Kind::builtInGenerator:
                return commands.changeSource(songID,
                                             {SongSourceChange::BuiltInGenerator{entry.generator}});
            case Kind::customGenerator:
                return commands.changeSource(
                    songID, {SongSourceChange::CustomGenerator{entry.name, entry.title}});
            case Kind::isfShader:
            case Kind::divider:
                return;
            }
        });
    }
}
