/*
 * Builds the panel's widgets once and afterwards redraws parts of them from the controller and the
 * engine. Input goes from a widget's signal to a controller method; the result comes back as a
 * signal of the engine or the controller, which runs one or more of the show methods. Rows and
 * chips are hashed by id and reused from one redraw to the next. The constructor has to build the
 * blocks before the first redraw, because the show methods use widgets from several of them.
 */
#include "effects-ui/MidiEffectManagerView.h"

#include "effects-ui/AdaptiveGrid.h"
#include "effects-ui/MappingChipView.h"
#include "effects-ui/MappingRowView.h"
#include "effects-ui/MidiEffectManagerController.h"
#include "effects-ui/PresetEditorSheet.h"
#include "triggers/MidiEffectEngine.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"
#include "ui/SymbolView.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int addNoteFieldWidth = 56;

QLabel* sectionTitle(const QString& text, int pixelSize, const QColor& color, QWidget* parent) {
    QFont font = StageStyle::monospacedFont(pixelSize, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    return StageStyle::label(text, font, color, parent);
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 38);"));
    return line;
}
} // namespace

// The controller is made in the initialiser list, ahead of the connections to the engine below.
// Slots run in the order they were connected, so on presetsChanged the controller corrects its
// chosen preset before this panel redraws. It has no QObject parent: the unique_ptr alone deletes
// it.
MidiEffectManagerView::MidiEffectManagerView(MidiEffectEngine& engine, EffectManager& effectManager,
                                             QWidget* parent)
    : QWidget(parent), effectManager_(effectManager),
      controller_(std::make_unique<MidiEffectManagerController>(engine)) {
    // The mappings and the presets take the height they need: the column around the panel
    // scrolls, never a box of its own inside it.
    auto* content = new QWidget(this);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(8, 8, 8, 8);
    contentLayout->setSpacing(6);

    emptyState_ = new QWidget(content);
    auto* emptyLayout = new QVBoxLayout(emptyState_);
    emptyLayout->setContentsMargins(0, 20, 0, 20);
    emptyLayout->setSpacing(10);
    auto* emptyIcon = new SymbolView(QStringLiteral("music.note.list"), 22, QColor(), emptyState_);
    auto* emptyHint =
        StageStyle::label(tr("Use the built-in presets below or create your own"),
                          StageStyle::systemFont(10), StageStyle::tertiaryText, emptyState_);
    emptyHint->setWordWrap(true);
    emptyLayout->addWidget(emptyIcon, 0, Qt::AlignHCenter);
    emptyLayout->addWidget(StageStyle::label(tr("No effect mappings yet"),
                                             StageStyle::captionFont(), StageStyle::secondaryText,
                                             emptyState_),
                           0, Qt::AlignHCenter);
    emptyLayout->addWidget(emptyHint);
    emptyHint->setAlignment(Qt::AlignHCenter);
    rowsLayout_ = new QVBoxLayout;
    rowsLayout_->setSpacing(6);
    contentLayout->addWidget(emptyState_);
    contentLayout->addLayout(rowsLayout_);
    contentLayout->addSpacing(4);
    contentLayout->addWidget(divider(content));
    contentLayout->addSpacing(4);
    contentLayout->addWidget(presetsBlock(content));
    contentLayout->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header());
    layout->addWidget(divider(this));
    layout->addWidget(content, 1);
    layout->addWidget(divider(this));
    layout->addWidget(addBlock());

    MidiEffectManagerController& rules = *controller_;
    // The chips are redrawn too, because whether a preset is mapped depends on the mappings.
    connect(&engine, &MidiEffectEngine::mappingsChanged, this, [this] {
        showMappings();
        showPresets();
    });
    // A preset's name appears in its rows, and a mapping whose preset is gone loses its row, so
    // the rows follow the presets as well.
    connect(&engine, &MidiEffectEngine::presetsChanged, this, [this] {
        showMappings();
        showPresets();
        if (editor_)
            editor_->refresh();
    });
    connect(&engine, &MidiEffectEngine::activePresetIDsChanged, this,
            &MidiEffectManagerView::showMappings);
    connect(&rules, &MidiEffectManagerController::midiLearnChanged, this,
            &MidiEffectManagerView::showLearn);
    connect(&rules, &MidiEffectManagerController::newMappingNoteChanged, this,
            &MidiEffectManagerView::showAddRow);
    connect(&rules, &MidiEffectManagerController::newMappingPresetIDChanged, this,
            &MidiEffectManagerView::showAddRow);
    connect(&rules, &MidiEffectManagerController::editingPresetChanged, this,
            &MidiEffectManagerView::showEditor);
    // showMappings() writes the count label made by addBlock(), and showPresets() fills the grid
    // and the picker and ends in showAddRow(), so these calls come after all blocks. showEditor()
    // is not needed, as no preset is being edited yet.
    showMappings();
    showPresets();
    showLearn();
}

// Defined here, where the controller's type is complete: the header only declares it, and the
// unique_ptr needs the full type to delete it.
MidiEffectManagerView::~MidiEffectManagerView() = default;

QList<MappingRowView*> MidiEffectManagerView::mappingRows() const {
    QList<MappingRowView*> rows;
    for (int index = 0; index < rowsLayout_->count(); ++index)
        rows.append(static_cast<MappingRowView*>(rowsLayout_->itemAt(index)->widget()));
    return rows;
}

QList<MappingChipView*> MidiEffectManagerView::presetChips() const {
    QList<MappingChipView*> chips;
    for (QWidget* item : chipGrid_->items())
        chips.append(static_cast<MappingChipView*>(item));
    return chips;
}

PresetEditorSheet* MidiEffectManagerView::presetEditor() const {
    return editor_;
}

QWidget* MidiEffectManagerView::header() {
    auto* header = new QWidget(this);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(
        sectionTitle(tr("MIDI EFFECT MAPPINGS"), 10, StageStyle::secondaryText, header));
    layout->addStretch(1);
    learnBadge_ = StageStyle::label(tr("Waiting for note…"), StageStyle::captionFont(),
                                    StageStyle::softRed, header);
    QColor fill = StageStyle::softRed;
    fill.setAlphaF(0.15f);
    learnBadge_->setContentsMargins(8, 3, 8, 3);
    // name() without a format would drop the alpha. An alpha of 0.15 is 38 of 255, so the HexArgb
    // form starts with #26.
    learnBadge_->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 8px;").arg(fill.name(QColor::HexArgb)));
    layout->addWidget(learnBadge_);
    return header;
}

QWidget* MidiEffectManagerView::presetsBlock(QWidget* parent) {
    auto* block = new QWidget(parent);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(4, 0, 4, 0);
    titleRow->addWidget(sectionTitle(tr("PRESETS"), 9, StageStyle::tertiaryText, block));
    titleRow->addStretch(1);
    newPreset_ = new QToolButton(block);
    newPreset_->setAutoRaise(true);
    newPreset_->setText(tr("New Preset"));
    newPreset_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    newPreset_->setFont(StageStyle::systemFont(10));
    SymbolIcon::apply(*newPreset_, QStringLiteral("plus"));
    titleRow->addWidget(newPreset_);
    chipGrid_ = new AdaptiveGrid(chipMinimumWidth, block);
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addLayout(titleRow);
    layout->addWidget(chipGrid_);
    connect(newPreset_, &QToolButton::clicked, controller_.get(),
            &MidiEffectManagerController::newPreset);
    return block;
}

QWidget* MidiEffectManagerView::addBlock() {
    auto* block = new QWidget(this);
    noteField_ = new QLineEdit(block);
    noteField_->setPlaceholderText(QStringLiteral("0–127"));
    noteField_->setFixedWidth(addNoteFieldWidth);
    noteField_->setAlignment(Qt::AlignCenter);
    picker_ = new QComboBox(block);
    noPresets_ = StageStyle::label(tr("No presets"), StageStyle::captionFont(),
                                   StageStyle::secondaryText, block);
    add_ = new QPushButton(tr("Add"), block);
    add_->setFont(StageStyle::systemFont(11, QFont::DemiBold));
    add_->setStyleSheet(
        QStringLiteral("QPushButton:enabled { background: %1; }").arg(StageStyle::softRed.name()));
    SymbolIcon::apply(*add_, QStringLiteral("plus.circle.fill"));
    count_ = StageStyle::label({}, StageStyle::captionFont(), StageStyle::secondaryText, block);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(StageStyle::label(tr("Note"), StageStyle::monospacedFont(10, QFont::Medium),
                                     StageStyle::secondaryText, block));
    // Reads back the spacing set above: 4 - 8 gives a spacer of -4, which draws the note label
    // closer to its field.
    row->addSpacing(4 - row->spacing());
    row->addWidget(noteField_);
    // The picker and the label share one place: showPresets() shows one and hides the other, and
    // the one shown takes the free width.
    row->addWidget(picker_, 1);
    row->addWidget(noPresets_, 1);
    row->addWidget(add_);
    row->addWidget(count_);
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(sectionTitle(tr("ADD MAPPING"), 9, StageStyle::tertiaryText, block));
    layout->addLayout(row);

    MidiEffectManagerController& rules = *controller_;
    // textEdited is sent for typing but not for setText(), so the controller is not called back
    // when showAddRow() writes the field.
    connect(noteField_, &QLineEdit::textEdited, &rules,
            &MidiEffectManagerController::setNewMappingNote);
    // Return works even while the Add button is disabled; add() checks canAdd() itself and then
    // does nothing.
    connect(noteField_, &QLineEdit::returnPressed, &rules, &MidiEffectManagerController::add);
    connect(add_, &QPushButton::clicked, &rules, &MidiEffectManagerController::add);
    // activated is sent only for a choice of the user, so refilling the picker or setting its
    // index never overwrites the controller's choice.
    connect(picker_, &QComboBox::activated, this, [this](int index) {
        controller_->setNewMappingPresetID(picker_->itemData(index).toUuid());
    });
    return block;
}

// Rows are kept by mapping, so that a row's field keeps what was typed while its mapping stays.
void MidiEffectManagerView::showMappings() {
    const auto rows = controller_->mappingRows();
    QHash<QUuid, MappingRowView*> kept;
    // Deletes only the layout items; the row widgets live on, and those still needed are put back
    // below in the engine's order.
    while (rowsLayout_->count() > 0)
        delete rowsLayout_->takeAt(0);
    for (const auto& [mapping, presetName, isActive] : rows) {
        // Taking a row out of rows_ marks it as still in use, so what remains there after the loop
        // has no mapping to show.
        MappingRowView* row = rows_.take(mapping.id);
        if (!row) {
            row = new MappingRowView(mapping.note, StageStyle::softRed, this);
            // The id is copied because mapping refers into the local list, which is gone when the
            // signal comes. With the controller as context, the connection ends when the
            // controller does.
            const QUuid id = mapping.id;
            connect(row, &MappingRowView::noteChangeRequested, controller_.get(),
                    [this, id](int note) { controller_->changeMappingNote(id, note); });
            connect(row, &MappingRowView::deleteRequested, controller_.get(),
                    [this, id] { controller_->deleteMapping(id); });
        }
        row->showMapping(mapping.note, presetName, isActive);
        rowsLayout_->addWidget(row);
        kept.insert(mapping.id, row);
    }
    qDeleteAll(rows_);
    rows_ = kept;
    // Asks the engine's list and not the rows: a mapping without its preset has no row, yet the
    // list is not empty.
    emptyState_->setVisible(controller_->engine().mappings().isEmpty());
    count_->setText(controller_->countText());
}

void MidiEffectManagerView::showPresets() {
    const QList<MidiEffectPreset> presets = controller_->engine().presets();
    QHash<QUuid, MappingChipView*> kept;
    QList<QWidget*> items;
    {
        // Clearing and refilling moves the picker's current index; the blocker keeps that quiet,
        // and showAddRow() sets the right index at the end.
        const QSignalBlocker blocker(picker_);
        picker_->clear();
        for (const MidiEffectPreset& preset : presets) {
            picker_->addItem(preset.name, preset.id);
            MappingChipView* chip = chips_.take(preset.id);
            if (!chip) {
                chip = new MappingChipView(StageStyle::softRed, chipGrid_);
                const QUuid id = preset.id;
                MidiEffectManagerController* rules = controller_.get();
                connect(chip, &MappingChipView::testRequested, rules,
                        [rules, id] { rules->testPreset(id); });
                connect(chip, &MappingChipView::midiLearnRequested, rules,
                        [rules, id] { rules->armMidiLearn(id); });
                connect(chip, &MappingChipView::editRequested, rules,
                        [rules, id] { rules->editPreset(id); });
                connect(chip, &MappingChipView::deleteRequested, rules,
                        [rules, id] { rules->deletePreset(id); });
            }
            // The manager never shows a chip as playing: the mapping rows do.
            chip->showPreset(preset.name, controller_->isMapped(preset.id), false);
            kept.insert(preset.id, chip);
            items.append(chip);
        }
    }
    chips_ = kept;
    chipGrid_->setItems(items);
    picker_->setVisible(!presets.isEmpty());
    noPresets_->setVisible(presets.isEmpty());
    // The refill lost the picker's choice, and the presets help decide whether Add is enabled.
    // followPresets() may also have announced a choice that the picker did not list until now.
    showAddRow();
}

void MidiEffectManagerView::showAddRow() {
    // setText() moves the cursor to the end. While the performer types, the controller holds the
    // same text and the field is left alone; after an add it is emptied here.
    if (noteField_->text() != controller_->newMappingNote())
        noteField_->setText(controller_->newMappingNote());
    const auto& chosen = controller_->newMappingPresetID();
    picker_->setCurrentIndex(chosen ? picker_->findData(*chosen) : -1);
    // A disabled button hands its focus on along the focus chain, and the scrolling column
    // would jump to wherever that lands: the note field, where the next mapping starts, takes it.
    if (!controller_->canAdd() && add_->hasFocus())
        noteField_->setFocus(Qt::OtherFocusReason);
    add_->setEnabled(controller_->canAdd());
}

void MidiEffectManagerView::showLearn() {
    learnBadge_->setVisible(controller_->isMidiLearnArmed());
}

// The sheet is open while the controller edits a preset; closing it in any way ends the editing.
void MidiEffectManagerView::showEditor() {
    if (!controller_->editingPresetID()) {
        // A sheet that is closing is already hidden when its finished signal leads back here, so
        // it is not closed twice. When finishEditing() was called from elsewhere, the sheet is
        // still visible and closes now.
        if (editor_ && editor_->isVisible())
            editor_->close();
        return;
    }
    // editPreset() can be called while a sheet is open. Deleting a dialog sends no finished
    // signal, so the old sheet does not end the editing of the new preset; deleting null does
    // nothing.
    delete editor_;
    editor_ = new PresetEditorSheet(controller_->editingBinding(), effectManager_, this);
    editor_->setAttribute(Qt::WA_DeleteOnClose);
    connect(editor_, &QDialog::finished, controller_.get(),
            &MidiEffectManagerController::finishEditing);
    // Returns at once with the sheet shown; its end is reported through the finished signal.
    editor_->open();
}
