/*
 * Wires the search field and five buttons to the setlist. One function, refresh(), reads the
 * selection, the search text, the songs' states and whether edits are taken, and sets the buttons
 * from them; signals about these four inputs lead to it, so no copy of them is kept here. Arming,
 * moving and deleting go straight to the shared commands, while a new search text and a request
 * for the editor leave as signals for the owner to pass on.
 */
#include "setlist-ui/SetlistToolbar.h"

#include "playback/VideoPlayerModel.h"
#include "setlist-ui/SetlistEditCommands.h"
#include "setlist-ui/SetlistSelection.h"
#include "setlist-ui/SetlistToolbarState.h"
#include "ui/StageTextFieldStyle.h"
#include "ui/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace {

QPushButton* toolbarButton(const QString& symbol, const QString& toolTip, QWidget* parent) {
    auto* button = new QPushButton(parent);
    SymbolIcon::apply(*button, symbol);
    button->setToolTip(toolTip);
    return button;
}

} // namespace

SetlistToolbar::SetlistToolbar(VideoPlayerModel& videoModel, SetlistSelection& selection,
                               SetlistEditCommands& commands, QWidget* parent)
    : QWidget(parent), videoModel_(videoModel), selection_(selection),
      search_(new QLineEdit(this)) {
    search_->setPlaceholderText(tr("Search note / filename"));
    StageTextFieldStyle::apply(search_, std::nullopt, Qt::AlignLeft);
    edit_ = toolbarButton(QStringLiteral("waveform.path"), tr("Edit choreography (Ctrl+E)"), this);
    arm_ = toolbarButton(QStringLiteral("bolt.fill"), SetlistToolbarState::armToolTip, this);
    // The move buttons start without a tooltip because refresh() sets it, changing it with the
    // search.
    moveUp_ = toolbarButton(QStringLiteral("chevron.up"), {}, this);
    moveDown_ = toolbarButton(QStringLiteral("chevron.down"), {}, this);
    delete_ = toolbarButton(QStringLiteral("trash"), SetlistToolbarState::deleteToolTip, this);
    moveUp_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    moveDown_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Only the field has a stretch factor, so it takes the spare width and the buttons keep their
    // own size.
    layout->addWidget(search_, 1);
    for (QPushButton* button : {edit_, arm_, moveUp_, moveDown_, delete_})
        layout->addWidget(button);

    // A shortcut set on the button would be dead while the button is disabled, so Ctrl+E is a
    // separate object and works with several songs selected too.
    auto* editShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    editShortcut->setContext(Qt::WindowShortcut);
    connect(editShortcut, &QShortcut::activated, this, &SetlistToolbar::requestEditor);
    connect(edit_, &QPushButton::clicked, this, &SetlistToolbar::requestEditor);
    connect(arm_, &QPushButton::clicked, &commands, &SetlistEditCommands::toggleArmSelected);
    // Passing the commands as context ends the connection when they are destroyed, so the captured
    // reference is not used after that.
    connect(moveUp_, &QPushButton::clicked, &commands, [&commands] { commands.moveSelection(-1); });
    connect(moveDown_, &QPushButton::clicked, &commands,
            [&commands] { commands.moveSelection(+1); });
    connect(delete_, &QPushButton::clicked, &commands, &SetlistEditCommands::deleteSelected);
    // The buttons are brought up to date before the signal goes out, so whoever receives it finds
    // them matching the new text.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        refresh();
        Q_EMIT searchTextChanged(text);
    });
    connect(&selection_, &SetlistSelection::idsChanged, this, &SetlistToolbar::refresh);
    // The arm button follows whether the selected song plays.
    connect(&videoModel_.setlist(), &Setlist::songChanged, this, &SetlistToolbar::refresh);
    connect(&videoModel_.editor(), &SetlistEditor::takesEditsChanged, this,
            &SetlistToolbar::refresh);
    refresh();
}

void SetlistToolbar::refresh() {
    const Setlist& setlist = videoModel_.setlist();
    // An id that the setlist no longer knows gives a null song and counts as not playing; an empty
    // selection gives false.
    const bool isSelectedSongPlaying =
        std::any_of(selection_.ids().cbegin(), selection_.ids().cend(), [&](const QUuid& songID) {
            const Song* song = setlist.song(songID);
            return song && song->state == ClipState::playing;
        });
    const SetlistToolbarState state =
        SetlistToolbarState::of(selection_.count(), search_->text(), isSelectedSongPlaying,
                                videoModel_.editor().takesEdits());
    // With three songs selected, no search and edits taken, edit and arm are off while move and
    // delete are on.
    edit_->setEnabled(selection_.count() == 1);
    arm_->setEnabled(state.canArm);
    moveUp_->setEnabled(state.canMove);
    moveDown_->setEnabled(state.canMove);
    moveUp_->setToolTip(state.moveUpHelp);
    moveDown_->setToolTip(state.moveDownHelp);
    delete_->setEnabled(state.canDelete);
}

void SetlistToolbar::requestEditor() {
    // The selection is put in the setlist's order first, so the editor opens for the topmost
    // selected song, not for whichever id comes first in the set.
    const QList<QUuid> selected = selection_.inOrderOf(videoModel_.setlist().songs());
    if (!selected.isEmpty())
        Q_EMIT songEditorRequested(selected.first(), false);
}
