/*
 * Builds the MIDI settings card and keeps it in step with three sources: the MIDI manager for the
 * channel and the last log line, the settings for the global stop note, and the setlist for the
 * songs it may collide with. The switch writes to the settings, and their change signal brings the
 * result back to showGlobalStop, which sets the switch, the details and the warning together. The
 * stop field does its own reading and writing of the note, so this class only places it.
 */
#include "settings-ui/MidiConfigurationSection.h"

#include "playback/PlaybackSettings.h"
#include "playback/Setlist.h"
#include "settings-ui/GlobalStopCollision.h"
#include "settings-ui/GlobalStopTextField.h"
#include "settings-ui/SettingsBindings.h"
#include "settings-ui/SettingsLayout.h"
#include "triggers/MidiManager.h"
#include "ui/StageCallout.h"
#include "ui/StageStyle.h"
#include "ui/SwitchButton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int detailIndent = 24;

} // namespace

MidiConfigurationSection::MidiConfigurationSection(MidiManager& midiManager,
                                                   PlaybackSettings& settings,
                                                   const Setlist& setlist, QWidget* parent)
    : QGroupBox(tr("MIDI Configuration"), parent), settings_(settings), setlist_(setlist),
      channel_(SettingsLayout::picker(PickerItems::channels(tr("Omni (All Channels)")))),
      globalStop_(new SwitchButton(tr("Global Stop MIDI Note"))), details_(new QWidget),
      stopField_(new GlobalStopTextField(settings)),
      collision_(new StageCallout(
          StageCallout::Kind::warn,
          tr("This note collides with a song trigger. The global stop will take priority."))),
      lastLog_(StageStyle::label(midiManager.lastLog(), StageStyle::captionFont(),
                                 StageStyle::secondaryText)) {
    QVBoxLayout* content = SettingsLayout::cardContent(this);
    SettingsLayout::titledRow(content, tr("MIDI Input Channel"), channel_);
    content->addWidget(SettingsLayout::divider());
    globalStop_->setToolTip(tr("A single MIDI note that stops any currently playing video, "
                               "independent of per-song stop notes."));
    content->addWidget(globalStop_);
    content->addWidget(details_);
    QVBoxLayout* details = SettingsLayout::detailsColumn(details_, detailIndent);
    QHBoxLayout* noteRow = SettingsLayout::row(details, 8);
    noteRow->addWidget(SettingsLayout::secondaryLabel(tr("Stop Note")));
    noteRow->addWidget(stopField_);
    noteRow->addStretch();
    details->addWidget(new StageCallout(
        StageCallout::Kind::info,
        tr("Stops any playing video regardless of per-song stop notes. Works independently.")));
    details->addWidget(collision_);
    content->addWidget(SettingsLayout::divider());
    lastLog_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lastLog_->setWordWrap(true);
    // The log wraps, and a long message would otherwise push the card's height up. At a line
    // spacing of 15 pixels the label stops growing at 60.
    lastLog_->setMaximumHeight(4 * lastLog_->fontMetrics().lineSpacing());
    content->addWidget(lastLog_);

    SettingsBindings::bindChoice(channel_, midiManager, &MidiManager::filterChannel,
                                 &MidiManager::setFilterChannel,
                                 &MidiManager::filterChannelChanged);
    // Whether a note is stored is the switch's whole state: on stores note 0 as a start, off
    // removes the note. Any earlier number is not remembered, so switching off and on again after
    // 60 gives 0.
    connect(globalStop_, &QAbstractButton::toggled, &settings_, [this](bool isOn) {
        settings_.setGlobalStopNote(isOn ? std::optional<int>(0) : std::nullopt);
    });
    connect(&settings_, &PlaybackSettings::globalStopNoteChanged, this,
            &MidiConfigurationSection::showGlobalStop);
    // A collision can begin or end when songs are added, removed or edited, so the setlist's
    // signals matter as much as the note's own. They stand in two loops because the entries of one
    // braced list must have the same pointer type.
    for (auto signal : {&Setlist::songsChanged, &Setlist::songsReordered})
        connect(&setlist_, signal, this, &MidiConfigurationSection::showGlobalStop);
    for (auto signal : {&Setlist::songInserted, &Setlist::songRemoved, &Setlist::songChanged})
        connect(&setlist_, signal, this, &MidiConfigurationSection::showGlobalStop);
    // The manager is not kept as a member, so the handler captures a reference to it. With the
    // label as the receiver, the connection ends when the label is destroyed.
    connect(&midiManager, &MidiManager::lastLogChanged, lastLog_,
            [this, &midiManager] { lastLog_->setText(midiManager.lastLog()); });
    showGlobalStop();
}

void MidiConfigurationSection::showGlobalStop() {
    const std::optional<int> note = settings_.globalStopNote();
    {
        // Setting the switch from code must not run its toggled handler. If the note went from
        // none to 60 elsewhere, the handler would see the switch turn on and store 0 over the 60.
        // The inner braces end the blocking right after the change.
        const QSignalBlocker quiet(globalStop_);
        globalStop_->setChecked(note.has_value());
    }
    details_->setVisible(note.has_value());
    // Without a note this is false, so the warning is hidden along with the details around it.
    collision_->setVisible(GlobalStopCollision::collides(setlist_.songs(), note));
}
