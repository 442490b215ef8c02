/*
 * Shows the camera sheet on top of CameraConfigRules. The preset and mode pickers pass the user's
 * choice to the rules, whose signals then bring the view to redraw itself from them. The sliders
 * and the mirror box write straight to the effect and follow its change signal, while the device
 * picker starts and stops the capture. Because data flows both ways, updates made by code must not
 * be taken for user input: signal blockers, a refresh flag and signals that only user actions emit
 * see to that.
 */
#include "effects-ui/CameraConfigView.h"

#include "effects-ui/CameraPreviewView.h"
#include "effects-ui/EffectRowTexts.h"
#include "platform/CameraCapture.h"
#include "platform/UserDefaults.h"
#include "render/CameraPresetManager.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"
#include "ui/SymbolView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

namespace {

using Mode = CameraConfigRules::Mode;

// QSlider holds whole numbers, so a value from 0 to 1 is stored in thousandths: 0.25 is position
// 250.
constexpr int sliderSteps = 1000;

// Includes the alpha value, which the plain name would drop, so translucent colours stay
// translucent in style sheets.
QString colorName(const QColor& color) {
    return color.name(QColor::HexArgb);
}

QLabel* mutedLabel(const QString& text, const QFont& font, QWidget* parent) {
    return StageStyle::label(text, font, StageStyle::white55, parent);
}

} // namespace

CameraConfigView::CameraConfigView(CameraOverlayEffect& effect, CameraPresetManager& presets,
                                   CameraCapture& capture, UserDefaults& store, QWidget* parent)
    : QDialog(parent), effect_(effect), presetManager_(presets), capture_(capture), store_(store),
      rules_(effect, presets), devicePicker_(new QComboBox(this)),
      presetPicker_(new QComboBox(this)), savePreset_(new QToolButton(this)),
      deletePreset_(new QToolButton(this)), modePicker_(new QButtonGroup(this)),
      controlsLayout_(nullptr), controls_(new QWidget(this)),
      mirror_(new QCheckBox(tr("Mirror (Flip Horizontal)"), this)),
      preview_(new CameraPreviewView(capture, effect, this)) {
    setWindowTitle(tr("Camera Overlay"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(460);
    setMinimumHeight(620);
    setStyleSheet(QStringLiteral("CameraConfigView { background: %1; }")
                      .arg(colorName(StageStyle::backgroundBottom)));

    // Must exist before showMode below, which fills it with the sliders.
    controlsLayout_ = new QVBoxLayout(controls_);
    controlsLayout_->setContentsMargins(0, 0, 0, 0);
    controlsLayout_->setSpacing(12);

    auto* divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(
        QStringLiteral("background: %1;").arg(colorName(StageStyle::surfaceStroke)));
    auto* done = new QPushButton(tr("Done"), this);
    // Return presses this button while no other button takes it.
    done->setDefault(true);
    done->setMinimumHeight(32);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);
    layout->addWidget(header());
    layout->addWidget(preview_);
    layout->addWidget(deviceRow());
    layout->addWidget(presetRow());
    layout->addWidget(divider);
    layout->addWidget(modeSection());
    layout->addWidget(controls_);
    layout->addWidget(mirror_);
    layout->addStretch(1);
    layout->addWidget(done);

    connect(&rules_, &CameraConfigRules::selectedPresetIDChanged, this,
            &CameraConfigView::showPresets);
    connect(&presetManager_, &CameraPresetManager::willChange, this,
            [this] { QMetaObject::invokeMethod(this, &CameraConfigView::showPresets); });
    connect(&rules_, &CameraConfigRules::selectedModeChanged, this, &CameraConfigView::showMode);
    // Runs for a change of any parameter; setting the box to the state it already has costs
    // little.
    connect(&effect_, &VideoEffect::parameterValueChanged, this, &CameraConfigView::showMirror);
    // toggled also fires when code changes the box, which is why showMirror blocks its signals.
    connect(mirror_, &QCheckBox::toggled, this,
            [this](bool isOn) { effect_.setFlipHorizontal(isOn ? 1.0f : 0.0f); });
    // The signals connected above report changes only, so the first state is filled in by hand.
    showPresets();
    showMode();
    showMirror();
}

QWidget* CameraConfigView::header() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SymbolView(QStringLiteral("camera"), 18, QColor(), row));
    layout->addWidget(
        StageStyle::label(tr("Camera Overlay"), StageStyle::headlineFont(), Qt::white, row));
    layout->addStretch(1);
    auto* close = new QToolButton(row);
    close->setAutoRaise(true);
    SymbolIcon::apply(*close, QStringLiteral("xmark.circle.fill"));
    // Closes just like Done. There is nothing to confirm or undo, since each change has already
    // gone to the effect.
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
    layout->addWidget(close);
    return row;
}

QWidget* CameraConfigView::deviceRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mutedLabel(tr("Camera"), font(), row));
    layout->addStretch(1);
    devicePicker_->setMaximumWidth(220);
    layout->addWidget(devicePicker_);
    // This signal also fires when code changes the index. refreshOnAppear uses that to select the
    // camera and sets a flag while it refills the list.
    connect(devicePicker_, &QComboBox::currentIndexChanged, this, &CameraConfigView::deviceChosen);
    return row;
}

QWidget* CameraConfigView::presetRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mutedLabel(tr("Preset"), font(), row));
    layout->addStretch(1);
    presetPicker_->setMaximumWidth(180);
    layout->addWidget(presetPicker_);
    savePreset_->setAutoRaise(true);
    savePreset_->setToolTip(tr("Save current settings as preset"));
    SymbolIcon::apply(*savePreset_, QStringLiteral("plus.circle"));
    deletePreset_->setAutoRaise(true);
    deletePreset_->setToolTip(tr("Delete preset"));
    SymbolIcon::apply(*deletePreset_, QStringLiteral("trash"));
    layout->addWidget(savePreset_);
    layout->addWidget(deletePreset_);
    // activated comes only from the user, so showPresets can clear and refill the picker without
    // choosing a preset. It also comes when the current entry is picked again, which applies that
    // preset anew.
    connect(presetPicker_, &QComboBox::activated, this, [this](int index) {
        const QVariant id = presetPicker_->itemData(index);
        // "Custom" was added without data, so its variant is invalid and becomes an empty
        // optional.
        rules_.choosePreset(id.isValid() ? std::optional(id.toUuid()) : std::nullopt);
    });
    connect(savePreset_, &QToolButton::clicked, this, &CameraConfigView::askPresetName);
    // Goes directly to the rules; the picker is refreshed through selectedPresetIDChanged.
    connect(deletePreset_, &QToolButton::clicked, &rules_,
            &CameraConfigRules::deleteSelectedPreset);
    return row;
}

QWidget* CameraConfigView::modeSection() {
    auto* section = new QWidget(this);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(mutedLabel(tr("Processing Mode"), StageStyle::calloutFont(), section));
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    const std::pair<QString, Mode> modes[] = {{tr("Silhouette"), Mode::silhouette},
                                              {tr("Edges"), Mode::edgeDetection},
                                              {tr("Chroma Key"), Mode::chromaKey},
                                              {tr("Raw"), Mode::raw}};
    for (const auto& [title, mode] : modes) {
        auto* segment = new QPushButton(title, section);
        segment->setCheckable(true);
        // The mode's number serves as the button ID, so a click can be cast back to a mode and
        // showMode can find the segment. A button group is exclusive by default, which keeps one
        // segment checked at a time.
        modePicker_->addButton(segment, int(mode));
        segments->addWidget(segment);
    }
    layout->addLayout(segments);
    // idClicked is emitted for clicks but not for setChecked, so showMode does not call back into
    // the rules.
    connect(modePicker_, &QButtonGroup::idClicked, this,
            [this](int mode) { rules_.chooseMode(Mode(mode)); });
    return section;
}

// Finds the rows by the object name that sliderRow gives them; the text shown for the raw mode has
// no such name and is left out.
QList<QWidget*> CameraConfigView::controlRows() const {
    return controls_->findChildren<QWidget*>(QStringLiteral("controlRow"),
                                             Qt::FindDirectChildrenOnly);
}

// Refreshing here and not in the constructor lets a dialog that is shown again list the cameras
// available by then.
void CameraConfigView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    refreshOnAppear();
}

// Each time the sheet opens: the cameras, the stored choice (else the first camera), the mode
// of the effect; a camera that does not run is started with the choice.
void CameraConfigView::refreshOnAppear() {
    const QList<CameraDevice> devices = capture_.availableDevices();
    std::optional<QString> chosen = store_.stringValue(CameraCapture::selectedDeviceKey);
    // The first camera stands in only when nothing is stored. A stored camera that is not
    // connected stays chosen, and the picker then shows "None".
    if (!chosen && !devices.isEmpty())
        chosen = devices.first().id;
    // Clearing the list and adding its first entry both change the current index; the flag keeps
    // deviceChosen from acting on that.
    isRefreshing_ = true;
    devicePicker_->clear();
    // Being first and without data, this entry is both the fallback at index 0 and recognisable in
    // deviceChosen.
    devicePicker_->addItem(tr("None"));
    for (const CameraDevice& device : devices)
        devicePicker_->addItem(device.name, device.id);
    isRefreshing_ = false;
    if (!capture_.isRunning() && chosen)
        capture_.start(*chosen);
    // findData gives -1 for an ID that is not in the list, and the max below turns that into 0,
    // "None".
    const int index = chosen ? devicePicker_->findData(*chosen) : -1;
    // A camera picked here restarts the capture with it (ignored while a start is pending).
    devicePicker_->setCurrentIndex(std::max(index, 0));
    // As this passes through chooseMode, each opening also returns the preset picker to "Custom"
    // and rebuilds the sliders.
    rules_.takeModeFromEffect();
}

void CameraConfigView::deviceChosen(int index) {
    const QVariant id = devicePicker_->itemData(index);
    if (isRefreshing_ || !id.isValid())
        return; // "None": a running camera keeps running
    // The running capture is ended before the new camera starts.
    capture_.stop();
    capture_.start(id.toString());
}

// Rebuilds the whole list instead of updating single entries, then restores the selection from the
// rules, since clearing the picker loses it.
void CameraConfigView::showPresets() {
    presetPicker_->clear();
    presetPicker_->addItem(tr("Custom"));
    for (const CameraPreset& preset : rules_.presets())
        presetPicker_->addItem(preset.name, preset.id);
    const auto selected = rules_.selectedPresetID();
    // "Custom" takes index 0, so the first preset is at 1. With no selection, or an ID that is no
    // longer listed, the picker falls back to 0.
    presetPicker_->setCurrentIndex(selected ? std::max(presetPicker_->findData(*selected), 0) : 0);
    deletePreset_->setVisible(rules_.canDeleteSelectedPreset());
}

void CameraConfigView::showMode() {
    // Checking one segment unchecks the others through the exclusive group.
    if (auto* segment = modePicker_->button(int(rules_.selectedMode())))
        segment->setChecked(true);
    showControls();
}

void CameraConfigView::showControls() {
    // Deleting a widget also removes it from the layout. This happens at once, which works because
    // a rebuild starts from the mode or preset picker or from opening the sheet, not from a slider
    // inside these rows.
    qDeleteAll(controls_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    const QList<CameraConfigRules::Row> rows = CameraConfigRules::rowsFor(rules_.selectedMode());
    // The raw mode has no rows of its own, so it shows this text and, like the other modes, the
    // opacity slider below.
    if (rows.isEmpty())
        controlsLayout_->addWidget(StageStyle::label(tr("Raw camera feed — no processing applied."),
                                                     StageStyle::captionFont(), StageStyle::white35,
                                                     controls_));
    for (const CameraConfigRules::Row& row : rows)
        controlsLayout_->addWidget(sliderRow(row.label, row.parameter));
    controlsLayout_->addWidget(sliderRow(tr("Opacity"), CameraConfigRules::opacityParameter));
}

// A label 110 wide, a slider over 0…1 bound to the parameter both ways, its percentage 36 wide.
QWidget* CameraConfigView::sliderRow(const QString& label, int parameter) {
    auto* row = new QWidget(controls_);
    row->setObjectName(QStringLiteral("controlRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* name = mutedLabel(label, StageStyle::captionFont(), row);
    name->setFixedWidth(110);
    auto* slider = new QSlider(Qt::Horizontal, row);
    slider->setRange(0, sliderSteps);
    auto* percent = StageStyle::label({}, StageStyle::captionFont(), StageStyle::white35, row);
    percent->setFixedWidth(36);
    percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(name);
    layout->addWidget(slider, 1);
    layout->addWidget(percent);
    // Brings the slider and the text up to date from the effect. Without the blocker, setValue
    // would write the rounded position back: 0.12345 goes to position 123 and would return as
    // 0.123. The text is made from the unrounded value.
    const auto show = [this, slider, percent, parameter] {
        const float value = effect_.parameterValue(parameter);
        const QSignalBlocker blocker(slider);
        slider->setValue(qRound(value * sliderSteps));
        percent->setText(EffectRowTexts::percentText(value));
    };
    // Only writes to the effect; the percentage changes when the effect reports the new value and
    // the connection below calls show.
    connect(slider, &QSlider::valueChanged, row, [this, parameter](int value) {
        effect_.setParameterValue(parameter, float(value) / sliderSteps);
    });
    // The row is the context object, so the connection ends when showControls deletes the row. The
    // effect lives on, and its later signals would otherwise reach a deleted slider.
    connect(&effect_, &VideoEffect::parameterValueChanged, row, [show, parameter](int changed) {
        if (changed == parameter)
            show();
    });
    show();
    return row;
}

void CameraConfigView::showMirror() {
    const QSignalBlocker blocker(mirror_);
    // The flag is stored as a number: 1 checks the box, 0 clears it, and exactly 0.5 counts as
    // off.
    mirror_->setChecked(effect_.flipHorizontal() > 0.5f);
}

// Opens the dialog without waiting for it. The name arrives later through a signal, so this method
// returns before anything is saved.
void CameraConfigView::askPresetName() {
    saveAlert_ = new QInputDialog(this);
    saveAlert_->setAttribute(Qt::WA_DeleteOnClose);
    saveAlert_->setWindowTitle(tr("Save Camera Preset"));
    saveAlert_->setLabelText(tr("Enter a name for the new camera preset."));
    saveAlert_->setTextValue({});
    saveAlert_->setOkButtonText(tr("Save"));
    saveAlert_->setCancelButtonText(tr("Cancel"));
    // Sent only when the dialog is accepted, so Cancel saves nothing; a blank name is turned down
    // by savePreset.
    connect(saveAlert_, &QInputDialog::textValueSelected, this,
            [this](const QString& name) { rules_.savePreset(name); });
    // The dialog deletes itself on closing, and the member must not keep pointing to it.
    connect(saveAlert_, &QObject::destroyed, this, [this] { saveAlert_ = nullptr; });
    saveAlert_->open();
    // QInputDialog has no setter for a placeholder, so its text field is looked up among its
    // children; if none is found, the hint is left out.
    if (auto* field = saveAlert_->findChild<QLineEdit*>())
        field->setPlaceholderText(tr("Preset Name"));
}
