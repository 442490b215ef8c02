#include "effects-ui/PresetEditorSheet.h"

#include "effects-ui/ContinuousSlider.h"
#include "effects-ui/EditorValueTexts.h"
#include "effects-ui/EnvelopeEditor.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {
constexpr int sheetMinimumWidth = 500;
constexpr int sheetIdealWidth = 560;
constexpr int sheetMaximumWidth = 700;
constexpr int sheetMinimumHeight = 400;
constexpr int modeControlWidth = 180;
constexpr int durationSliderWidth = 120;
constexpr int durationTextWidth = 36;
constexpr double shortestDuration = 0.1;
constexpr double longestDuration = 10.0;

QGroupBox* group(const QString& title, const QString& symbol, QWidget* content, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    box->setProperty("symbolName", symbol);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(content);
    return box;
}

QToolButton* segment(const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setCheckable(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}
} // namespace

PresetEditorSheet::PresetEditorSheet(PresetBinding preset, EffectManager& effectManager,
                                     QWidget* parent)
    : QDialog(parent), preset_(std::move(preset)), effectManager_(effectManager) {
    setWindowModality(Qt::WindowModal);
    setMinimumSize(sheetMinimumWidth, sheetMinimumHeight);
    setMaximumWidth(sheetMaximumWidth);
    resize(sheetIdealWidth, sheetMinimumHeight + 200);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    contentLayout_ = new QVBoxLayout(content);
    contentLayout_->setContentsMargins(16, 16, 16, 16);
    contentLayout_->setSpacing(16);
    contentLayout_->addWidget(
        group(tr("Playback"), QStringLiteral("play.circle"), playbackRow(content), content));
    envelope_ = new EnvelopeEditor(content);
    contentLayout_->addWidget(
        group(tr("Envelope"), QStringLiteral("waveform.path"), envelope_, content));
    connect(envelope_, &EnvelopeEditor::envelopeEdited, this,
            [this](const EffectEnvelope& envelope) {
                edit([&envelope](MidiEffectPreset& p) { p.envelope = envelope; });
            });
    contentLayout_->addStretch(1);
    scroll->setWidget(content);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header());
    layout->addWidget(divider);
    layout->addWidget(scroll, 1);
    refresh();
}

void PresetEditorSheet::refresh() {
    const MidiEffectPreset preset = preset_.get();
    if (name_->text() != preset.name) {
        const QSignalBlocker blocker(name_);
        name_->setText(preset.name);
    }
    const bool isOneShot = preset.mode == MidiEffectTriggerMode::oneShot;
    oneShot_->setChecked(isOneShot);
    toggle_->setChecked(!isOneShot);
    durationColumn_->setVisible(isOneShot);
    duration_->showValue(preset.duration);
    durationText_->setText(EditorValueTexts::durationText(preset.duration));
    envelope_->showEnvelope(preset.envelope);
}

QWidget* PresetEditorSheet::header() {
    auto* header = new QWidget(this);
    name_ = new QLineEdit(header);
    name_->setPlaceholderText(tr("Preset Name"));
    name_->setFrame(false);
    name_->setFont(StageStyle::systemFont(15, QFont::Bold));
    done_ = new QPushButton(tr("Done"), header);
    done_->setDefault(true);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(name_);
    titles->addWidget(StageStyle::label(tr("MIDI Effect Preset"), StageStyle::captionFont(),
                                        StageStyle::secondaryText, header));
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addLayout(titles, 1);
    layout->addWidget(done_);
    connect(name_, &QLineEdit::textEdited, this,
            [this](const QString& text) { edit([&](MidiEffectPreset& p) { p.name = text; }); });
    connect(done_, &QPushButton::clicked, this, &QDialog::accept);
    return header;
}

QWidget* PresetEditorSheet::playbackRow(QWidget* parent) {
    auto* row = new QWidget(parent);
    oneShot_ = segment(tr("One-Shot"), row);
    toggle_ = segment(tr("Toggle"), row);
    auto* modes = new QButtonGroup(row);
    modes->addButton(oneShot_);
    modes->addButton(toggle_);
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    segments->addWidget(oneShot_);
    segments->addWidget(toggle_);
    auto* modeColumn = new QVBoxLayout;
    modeColumn->setSpacing(4);
    modeColumn->addWidget(StageStyle::label(tr("Trigger Mode"), StageStyle::captionFont(),
                                            StageStyle::secondaryText, row));
    modeColumn->addLayout(segments);

    durationColumn_ = new QWidget(row);
    duration_ = new ContinuousSlider(shortestDuration, longestDuration, durationColumn_);
    duration_->setFixedWidth(durationSliderWidth);
    durationText_ = StageStyle::label({}, StageStyle::monospacedFont(11), StageStyle::secondaryText,
                                      durationColumn_);
    durationText_->setFixedWidth(durationTextWidth);
    auto* durationLine = new QHBoxLayout;
    durationLine->addWidget(duration_);
    durationLine->addWidget(durationText_);
    auto* durationLayout = new QVBoxLayout(durationColumn_);
    durationLayout->setContentsMargins(0, 0, 0, 0);
    durationLayout->setSpacing(4);
    durationLayout->addWidget(StageStyle::label(tr("Duration"), StageStyle::captionFont(),
                                                StageStyle::secondaryText, durationColumn_));
    durationLayout->addLayout(durationLine);

    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addLayout(modeColumn);
    layout->addWidget(durationColumn_);
    layout->addStretch(1);
    oneShot_->setFixedWidth(modeControlWidth / 2);
    toggle_->setFixedWidth(modeControlWidth / 2);

    connect(oneShot_, &QToolButton::clicked, this,
            [this] { edit([](MidiEffectPreset& p) { p.mode = MidiEffectTriggerMode::oneShot; }); });
    connect(toggle_, &QToolButton::clicked, this,
            [this] { edit([](MidiEffectPreset& p) { p.mode = MidiEffectTriggerMode::toggle; }); });
    connect(duration_, &ContinuousSlider::realValueChanged, this, [this](double seconds) {
        edit([seconds](MidiEffectPreset& p) { p.duration = seconds; });
    });
    return row;
}

void PresetEditorSheet::edit(const std::function<void(MidiEffectPreset&)>& change) {
    MidiEffectPreset preset = preset_.get();
    change(preset);
    preset_.set(preset);
    refresh();
}
