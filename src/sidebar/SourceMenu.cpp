/*
 * Fills a menu whose entries write the song's new source straight to the setlist editor. The video
 * entry asks for a file first, and then also announces the choice.
 */
#include "sidebar/SourceMenu.h"

#include "platform/FileDialogs.h"
#include "playback/SetlistEditor.h"
#include "playback/Song.h"
#include "sidebar/VideoFiles.h"
#include "ui/SymbolIcon.h"

SourceMenu::SourceMenu(SetlistEditor& editor, FileDialogs& fileDialogs, const Song& song,
                       QWidget* parent)
    : QMenu(parent) {
    // The actions keep the id, not the song reference, which need not stay valid until a click.
    // The editor and the dialogs are captured by reference and must outlive the menu.
    const QUuid songID = song.id;
    addAction(SymbolIcon::icon(QStringLiteral("film")), tr("Choose Video…"), this,
              [this, &editor, &fileDialogs, songID] {
                  const auto url = fileDialogs.chooseFileToOpen(VideoFiles::nameFilters());
                  if (!url)
                      return;
                  editor.changeSongSource(songID, {SongSourceChange::Video{*url}});
                  // Sent after the change, so listeners find the editor already told of the new
                  // source.
                  Q_EMIT videoChosen({*url, songID});
              });
    addSeparator();
    for (const GeneratorType type : allGeneratorTypes) {
        QAction* action = addAction(SymbolIcon::icon(QStringLiteral("sparkles")), displayName(type),
                                    this, [&editor, songID, type] {
                                        editor.changeSongSource(
                                            songID, {SongSourceChange::BuiltInGenerator{type}});
                                    });
        action->setCheckable(true);
        action->setChecked(song.generatorType == type);
    }
}
