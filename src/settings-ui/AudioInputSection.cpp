/*
 * Ties the card's controls to the audio engine in both directions. A user's action calls a setter
 * on the engine, and the engine's change signals call the show methods, which read the state back
 * and refill the controls. Those methods block a control's signals while they change it, so
 * showing a value doesn't set it again. The mappings menu stands apart from this loop and works
 * directly on the engine's mappings.
 */
#include "settings-ui/AudioInputSection.h"

#include "audio/AudioMappingFile.h"
#include "audio/AudioReactiveEngine.h"
#include "settings-ui/AudioInputChoices.h"
#include "settings-ui/SettingsLayout.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"
#include "ui/SymbolLabel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

// The controls are created without a parent and get one when they are laid out. The menu goes into
// no layout, and QToolButton::setMenu takes no ownership, so it is given this card as its parent
// at once.
AudioInputSection::AudioInputSection(AudioReactiveEngine& engine, FileDialogs& dialogs,
                                     QWidget* parent)
    : QGroupBox(tr("Audio Input (Audio Reactive)"), parent), engine_(engine),
      inputs_(new QComboBox), channelRow_(new QWidget), channels_(new QComboBox),
      gate_(new QSlider(Qt::Horizontal)),
      gateText_(StageStyle::label({},
                                  StageStyle::monospacedFont(StageStyle::captionFont().pixelSize()),
                                  StageStyle::secondaryText)),
      refresh_(new QPushButton(tr("Refresh Devices"))), active_(new SymbolLabel),
      mappingsButton_(new QToolButton), mappingsMenu_(new QMenu(this)) {
    QVBoxLayout* content = SettingsLayout::cardContent(this);
    inputs_->setToolTip(tr("Select the audio input device for audio-reactive analysis."));
    SettingsLayout::titledRow(content, tr("Input Device"), inputs_);

    // The channel line sits in a widget of its own, so that showChannels can hide caption and
    // picker together.
    auto* channelLine = new QVBoxLayout(channelRow_);
    channelLine->setContentsMargins(0, 0, 0, 0);
    channels_->setToolTip(tr("Select which input channel(s) to analyze."));
    SettingsLayout::titledRow(channelLine, tr("Input Channel"), channels_);
    content->addWidget(channelRow_);

    auto* gateRow = new QWidget;
    gateRow->setToolTip(tr("Audio below this RMS level is treated as silence. Increase to filter "
                           "out background noise."));
    auto* gateLine = new QHBoxLayout(gateRow);
    gateLine->setContentsMargins(0, 0, 0, 0);
    gateLine->setSpacing(8);
    gateLine->addWidget(SettingsLayout::secondaryLabel(tr("Noise Gate")));
    // The range runs from step 10 (0.001) to step 1000 (0.1). It must be set before valueChanged
    // is connected below: a new slider stands at 0, so setting the range moves it to 10, and that
    // would overwrite the engine's gate with the minimum.
    gate_->setRange(AudioInputChoices::noiseGateStep(AudioInputChoices::smallestNoiseGate),
                    AudioInputChoices::noiseGateStep(AudioInputChoices::largestNoiseGate));
    gate_->setMaximumWidth(180);
    gateLine->addWidget(gate_);
    gateText_->setFixedWidth(50);
    gateText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gateLine->addWidget(gateText_);
    gateLine->addStretch();
    content->addWidget(gateRow);

    QHBoxLayout* buttonRow = SettingsLayout::row(content, 8);
    buttonRow->addWidget(refresh_);
    // Symbol and text are set once; afterwards only the label's visibility follows the engine.
    active_->show(QStringLiteral("waveform.circle.fill"), tr("Active"), StageStyle::green);
    buttonRow->addWidget(active_);
    buttonRow->addStretch();
    makeMappingsMenu(dialogs);
    buttonRow->addWidget(mappingsButton_);

    // `activated` is sent only when the user picks an entry, not when the code refills the picker.
    connect(inputs_, &QComboBox::activated, &engine_, [this](int index) {
        engine_.setSelectedDeviceID(inputs_->itemData(index).toString());
    });
    connect(channels_, &QComboBox::activated, &engine_, [this](int index) {
        engine_.setSelectedChannelIndex(channels_->itemData(index).toInt());
    });
    // Unlike `activated`, valueChanged is also sent when the code moves the slider, which is why
    // showNoiseGate has to block it.
    connect(gate_, &QSlider::valueChanged, &engine_, [this](int step) {
        engine_.setNoiseGateThreshold(AudioInputChoices::noiseGateAtStep(step));
    });
    connect(refresh_, &QAbstractButton::clicked, &engine_,
            &AudioReactiveEngine::refreshInputDevices);
    connect(&engine_, &AudioReactiveEngine::availableInputDevicesChanged, this,
            &AudioInputSection::showInputs);
    // A changed choice refills the whole picker, and through showInputs the channels too, as these
    // depend on the chosen device.
    connect(&engine_, &AudioReactiveEngine::selectedDeviceIDChanged, this,
            &AudioInputSection::showInputs);
    connect(&engine_, &AudioReactiveEngine::selectedChannelIndexChanged, this,
            &AudioInputSection::showChannels);
    connect(&engine_, &AudioReactiveEngine::noiseGateThresholdChanged, this,
            &AudioInputSection::showNoiseGate);
    connect(&engine_, &AudioReactiveEngine::isActiveChanged, this,
            [this] { active_->setVisible(engine_.isActive()); });
    // Shows the engine's present state, since the signals report only later changes. showInputs
    // fills the channel picker as well.
    showInputs();
    showNoiseGate();
    active_->setVisible(engine_.isActive());
}

void AudioInputSection::makeMappingsMenu(FileDialogs& dialogs) {
    mappingsButton_->setText(tr("Mappings"));
    SymbolIcon::apply(*mappingsButton_, QStringLiteral("arrow.up.arrow.down.circle"));
    mappingsButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A click anywhere on the button opens the menu; the button has no action of its own.
    mappingsButton_->setPopupMode(QToolButton::InstantPopup);
    mappingsButton_->setAutoRaise(true);
    mappingsButton_->setMenu(mappingsMenu_);

    // The menu's actions keep this reference and the one to `dialogs`, so both objects must stay
    // alive as long as the card.
    AudioMappings& mappings = engine_.mappings();
    mappingsMenu_->addAction(tr("Export Mappings…"), this, [&mappings, &dialogs] {
        AudioMappingFile::exportMappings(mappings, dialogs);
    });
    mappingsMenu_->addAction(tr("Import Mappings…"), this, [&mappings, &dialogs] {
        AudioMappingFile::importMappings(mappings, dialogs, false);
    });
    mappingsMenu_->addAction(tr("Merge Mappings…"), this, [&mappings, &dialogs] {
        AudioMappingFile::importMappings(mappings, dialogs, true);
    });
    mappingsMenu_->addSeparator();
    mappingsMenu_->addAction(tr("Clear All"), this, [&mappings] { mappings.clearMappings(); });
}

// The picker is filled again for each list and choice; a choice no longer listed selects nothing.
void AudioInputSection::showInputs() {
    {
        // Clearing and refilling change the current index several times; the blocker keeps these
        // passing states from reaching listeners.
        const QSignalBlocker quiet(inputs_);
        inputs_->clear();
        for (const AudioInputChoices::Input& input :
             AudioInputChoices::inputs(engine_.availableInputDevices())) {
            if (input.isDivider())
                inputs_->insertSeparator(inputs_->count());
            else
                inputs_->addItem(input.label, input.deviceID);
        }
        // An id that isn't listed gives -1, which leaves the picker blank; the empty id finds
        // "System Default" at index 0.
        inputs_->setCurrentIndex(inputs_->findData(engine_.selectedDeviceID()));
    }
    showChannels();
}

void AudioInputSection::showChannels() {
    const QStringList labels =
        AudioInputChoices::channels(engine_.availableInputDevices(), engine_.selectedDeviceID());
    const QSignalBlocker quiet(channels_);
    channels_->clear();
    // The index is stored as the item's data, so the `activated` handler can hand it to the engine
    // as the channel index.
    for (int index = 0; index < labels.size(); ++index)
        channels_->addItem(labels[index], index);
    channels_->setCurrentIndex(channels_->findData(engine_.selectedChannelIndex()));
    // No labels means there is nothing to pick, so the emptied picker disappears with its row.
    channelRow_->setVisible(!labels.isEmpty());
}

void AudioInputSection::showNoiseGate() {
    {
        const QSignalBlocker quiet(gate_);
        // The slider holds only whole steps within its range, so it may differ from the engine: a
        // gate of 0.01234 puts it at 123, and one of 0.5 at its end, 1000. With the signal
        // blocked, this rounded or limited value isn't written back.
        gate_->setValue(AudioInputChoices::noiseGateStep(engine_.noiseGateThreshold()));
    }
    // The text is made from the engine's own value, not from the slider's step.
    gateText_->setText(AudioInputChoices::noiseGateText(engine_.noiseGateThreshold()));
}
