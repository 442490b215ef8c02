/*
 * Builds the widgets that edit a preset and keeps them in step with the binding. Input handled
 * here runs in one loop: a widget's signal calls edit(), which reads the preset through the
 * binding, changes one part, writes the whole back and calls refresh(), which sets the widgets
 * from a new read. The widgets are therefore a view of the binding and not a second store. The
 * constructor has to make the header, playback row, envelope editor and layer list before its
 * first refresh(), because that call uses them all. Layer rows are matched to layers by id.
 */
#include "effects-ui/PresetEditorSheet.h"

#include "effects-ui/ContinuousSlider.h"
#include "effects-ui/EditorValueTexts.h"
#include "effects-ui/EffectLayerPickerSheet.h"
#include "effects-ui/EffectLayerRow.h"
#include "effects-ui/EnvelopeEditor.h"
#include "effects-ui/LayerValues.h"
#include "effects-ui/SheetFrame.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
// The slider's range in seconds. Nothing in this sheet clamps a duration the preset already holds:
// refresh() passes it on as it is.
constexpr double shortestDuration = 0.1;
constexpr double longestDuration = 10.0;

QGroupBox* group(const QString& title, const QString& symbol, QWidget* content, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    box->setProperty("symbolName", symbol);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(content);
    return box;
}

// One half of the trigger mode control. It is only made checkable here; that checking one half
// releases the other comes from the button group in playbackRow().
QToolButton* segment(const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setCheckable(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setStyleSheet(
        QStringLiteral("QToolButton:checked { background: %1; }").arg(StageStyle::accent.name()));
    return button;
}
} // namespace

// The binding must be readable already, since the constructor ends with a refresh(). The effect
// manager is kept by reference and handed to each layer row, so it has to outlive the sheet.
PresetEditorSheet::PresetEditorSheet(PresetBinding preset, EffectManager& effectManager,
                                     QWidget* parent)
    : QDialog(parent), preset_(std::move(preset)), effectManager_(effectManager) {
    setWindowModality(Qt::WindowModal);
    setMinimumSize(sheetMinimumWidth, sheetMinimumHeight);
    setMaximumWidth(sheetMaximumWidth);
    // Opens at 560 by 600, between the minimum of 500 by 400 and the maximum width of 700.
    resize(sheetIdealWidth, sheetMinimumHeight + 200);

    // header() runs before arrange(), so the name field and the Done button exist from here on.
    // The widget that carries the returned layout is the scrolled one, and the groups below take
    // it as their parent.
    contentLayout_ = SheetFrame::arrange(*this, header(), 16);
    QWidget* content = contentLayout_->parentWidget();
    contentLayout_->addWidget(
        group(tr("Playback"), QStringLiteral("play.circle"), playbackRow(content), content));
    envelope_ = new EnvelopeEditor(content);
    contentLayout_->addWidget(
        group(tr("Envelope"), QStringLiteral("waveform.path"), envelope_, content));
    connect(envelope_, &EnvelopeEditor::envelopeEdited, this,
            [this](const EffectEnvelope& envelope) {
                edit([&envelope](MidiEffectPreset& p) { p.envelope = envelope; });
            });
    contentLayout_->addWidget(group(tr("Effect Layers"), QStringLiteral("square.stack.3d.up"),
                                    layerList(content), content));
    // Takes up the spare height, so that the groups stay at the top instead of spreading out.
    contentLayout_->addStretch(1);
    refresh();
}

// The preset is read once, so all the widgets show the same state. Setting them must not lead back
// into edit(), which itself calls this method.
void PresetEditorSheet::refresh() {
    const MidiEffectPreset preset = preset_.get();
    // Each typed letter comes back here through edit(). setText() moves the cursor to the end, so
    // calling it with unchanged text would throw the cursor out of the middle of a name while it
    // is being typed.
    if (name_->text() != preset.name) {
        const QSignalBlocker blocker(name_);
        name_->setText(preset.name);
    }
    const bool isOneShot = preset.mode == MidiEffectTriggerMode::oneShot;
    // An exclusive group ignores setChecked(false) on its checked button; the other button's
    // setChecked(true) is what releases it, so the pair ends up right in both directions. Neither
    // call emits clicked, the signal the mode handlers listen to, so nothing is written.
    oneShot_->setChecked(isOneShot);
    toggle_->setChecked(!isOneShot);
    // Only the display goes in toggle mode: the preset keeps its duration, which shows again on
    // the return to one-shot.
    durationColumn_->setVisible(isOneShot);
    duration_->showValue(preset.duration);
    durationText_->setText(EditorValueTexts::durationText(preset.duration));
    envelope_->showEnvelope(preset.envelope);
    showLayers(preset.effectLayers);
}

// Null before the first opening and again once the picker has been deleted, because the QPointer
// follows the picker's lifetime.
EffectLayerPickerSheet* PresetEditorSheet::layerPicker() const {
    return picker_;
}

// The widgets get the sheet as parent at once, but the returned layout has no owner until
// SheetFrame::arrange() adds it to the sheet's own layout.
QLayout* PresetEditorSheet::header() {
    name_ = new QLineEdit(this);
    name_->setPlaceholderText(tr("Preset Name"));
    name_->setFrame(false);
    name_->setFont(StageStyle::systemFont(15, QFont::Bold));
    done_ = new QPushButton(tr("Done"), this);
    // As the default button, Done is also pressed by Enter in the name field.
    done_->setDefault(true);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(name_);
    titles->addWidget(StageStyle::label(tr("MIDI Effect Preset"), StageStyle::captionFont(),
                                        StageStyle::secondaryText, this));
    auto* layout = new QHBoxLayout;
    layout->addLayout(titles, 1);
    layout->addWidget(done_);
    // textEdited comes from the user's typing and not from setText(), so a name shown by refresh()
    // is not written back.
    connect(name_, &QLineEdit::textEdited, this,
            [this](const QString& text) { edit([&](MidiEffectPreset& p) { p.name = text; }); });
    connect(done_, &QPushButton::clicked, this, &QDialog::accept);
    return layout;
}

QWidget* PresetEditorSheet::playbackRow(QWidget* parent) {
    auto* row = new QWidget(parent);
    oneShot_ = segment(tr("One-Shot"), row);
    toggle_ = segment(tr("Toggle"), row);
    // A button group is exclusive by default, so exactly one mode stays checked once refresh() has
    // set the first.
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

    // Caption, slider and text share this one widget so that refresh() can show or hide them
    // together.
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

    // A click on the half already checked also arrives here and writes the same mode again.
    connect(oneShot_, &QToolButton::clicked, this,
            [this] { edit([](MidiEffectPreset& p) { p.mode = MidiEffectTriggerMode::oneShot; }); });
    connect(toggle_, &QToolButton::clicked, this,
            [this] { edit([](MidiEffectPreset& p) { p.mode = MidiEffectTriggerMode::toggle; }); });
    connect(duration_, &ContinuousSlider::realValueChanged, this, [this](double seconds) {
        edit([seconds](MidiEffectPreset& p) { p.duration = seconds; });
    });
    return row;
}

// The layout starts as the "No layers" label followed by the add button. showLayers() puts the
// rows between them and relies on the button staying in this layout.
QWidget* PresetEditorSheet::layerList(QWidget* parent) {
    layersBox_ = new QWidget(parent);
    noLayers_ = StageStyle::label(tr("No layers. Add an effect below."), StageStyle::captionFont(),
                                  StageStyle::secondaryText, layersBox_);
    noLayers_->setContentsMargins(0, 8, 0, 8);
    addLayer_ = new QToolButton(layersBox_);
    addLayer_->setAutoRaise(true);
    addLayer_->setText(tr("Add Effect Layer"));
    addLayer_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SymbolIcon::apply(*addLayer_, QStringLiteral("plus.circle"));
    auto* layout = new QVBoxLayout(layersBox_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(noLayers_);
    layout->addWidget(addLayer_, 0, Qt::AlignLeft);
    connect(addLayer_, &QToolButton::clicked, this, &PresetEditorSheet::openLayerPicker);
    return layersBox_;
}

// The rows are made anew only when the list of layers changes, so that a row keeps its slider
// while it is dragged.
void PresetEditorSheet::showLayers(const QList<MidiEffectLayer>& layers) {
    noLayers_->setVisible(layers.isEmpty());
    // The ids are compared in order. With rows A, B on show, new values for B keep both rows,
    // while the lists B, A or A alone make every row anew.
    QList<QUuid> shown;
    for (const EffectLayerRow* row : std::as_const(layerRows_))
        shown.append(row->property("layerID").toUuid());
    QList<QUuid> wanted;
    for (const MidiEffectLayer& layer : layers)
        wanted.append(layer.id);
    if (shown == wanted) {
        // Equal id lists have equal lengths, so each index is valid in both.
        for (int index = 0; index < layers.size(); ++index)
            layerRows_.at(index)->showLayer(layers.at(index));
        return;
    }
    // A row may be the one asking for its removal: it goes once its signal has returned.
    for (EffectLayerRow* row : std::as_const(layerRows_)) {
        // Hidden at once, since the deletion waits for the event loop and the old rows would
        // otherwise stand beside the new ones until then.
        row->hide();
        row->deleteLater();
    }
    layerRows_.clear();
    // The cast holds because layerList() gives this widget a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(layersBox_->layout());
    for (const MidiEffectLayer& layer : layers) {
        auto* row = new EffectLayerRow(layer, effectManager_, layersBox_);
        row->setProperty("layerID", layer.id);
        // Each row goes in just above the add button and pushes it down, which keeps the order of
        // the layers. From an empty list, the label is at 0 and the button at 1: A enters at 1,
        // then B at 2, and the button ends at 3.
        layout->insertWidget(layout->indexOf(addLayer_), row);
        layerRows_.append(row);
        // The layer is found by id in the preset as it is read now, not by the row's position. If
        // the id is no longer there, no layer changes.
        connect(row, &EffectLayerRow::layerEdited, this, [this](const MidiEffectLayer& edited) {
            edit([&edited](MidiEffectPreset& p) {
                for (MidiEffectLayer& layer : p.effectLayers)
                    if (layer.id == edited.id)
                        layer = edited;
            });
        });
        // The id is copied into the handler, because the loop's layer reference is no longer valid
        // when the signal arrives.
        connect(row, &EffectLayerRow::deleteRequested, this,
                [this, id = layer.id] { removeLayer(id); });
    }
}

void PresetEditorSheet::openLayerPicker() {
    // At most one picker exists at a time. Deleting a null pointer does nothing, which covers the
    // first opening and a picker already closed.
    delete picker_;
    picker_ = new EffectLayerPickerSheet(this);
    // Deletes the picker when it is closed or accepted, and picker_ then turns null by itself.
    picker_->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker_, &EffectLayerPickerSheet::effectChosen, this, &PresetEditorSheet::addLayer);
    // open() returns at once, so the choice comes back later through effectChosen.
    picker_->open();
}

// The same effect may be added again: each layer keeps values of its own.
void PresetEditorSheet::addLayer(const QString& effectID) {
    const MidiEffectLayer layer = LayerValues::newLayer(effectID, effectManager_);
    // The longer list no longer matches the rows on show, so the refresh() within edit() makes
    // them anew.
    edit([&layer](MidiEffectPreset& p) { p.effectLayers.append(layer); });
    if (picker_)
        picker_->accept();
}

// Usually called from within a signal of the very row that goes: the refresh() in edit() hides
// that row and leaves its deletion for later. An unknown id removes nothing, though the preset is
// still written.
void PresetEditorSheet::removeLayer(const QUuid& layerID) {
    edit([&layerID](MidiEffectPreset& p) {
        p.effectLayers.removeIf([&layerID](const MidiEffectLayer& l) { return l.id == layerID; });
    });
}

// Starting from a new read keeps changes made elsewhere since the last refresh(). The change runs
// before this method returns, which is why callers may capture their arguments by reference.
void PresetEditorSheet::edit(const std::function<void(MidiEffectPreset&)>& change) {
    MidiEffectPreset preset = preset_.get();
    change(preset);
    preset_.set(preset);
    // Reads through the binding again, so the sheet shows what the binding now holds rather than
    // what was handed to it.
    refresh();
}
