/*
 * Ties a line edit to the stored stop note: commit carries text to the settings, and syncDraft
 * carries the note back.
 */
#include "settings-ui/GlobalStopTextField.h"

#include "playback/PlaybackSettings.h"
#include "settings-ui/GlobalStopDraft.h"
#include "ui/StageTextFieldStyle.h"

GlobalStopTextField::GlobalStopTextField(PlaybackSettings& settings, QWidget* parent)
    : QLineEdit(parent), settings_(settings) {
    setPlaceholderText(QStringLiteral("0"));
    StageTextFieldStyle::apply(this, 56, Qt::AlignRight);
    connect(this, &QLineEdit::editingFinished, this, &GlobalStopTextField::commit);
    connect(&settings_, &PlaybackSettings::globalStopNoteChanged, this,
            &GlobalStopTextField::syncDraft);
    syncDraft();
}

void GlobalStopTextField::commit() {
    const std::optional<int> note = GlobalStopDraft::noteFromText(text());
    if (note && note != settings_.globalStopNote())
        settings_.setGlobalStopNote(note);
    // Needed even when nothing was stored. With 127 stored, a typed "200" clamps to 127, so the
    // setter is skipped and this call alone replaces the typed text.
    syncDraft();
}

void GlobalStopTextField::syncDraft() {
    setText(GlobalStopDraft::textOf(settings_.globalStopNote()));
}
