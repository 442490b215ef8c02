/*
 * Builds the row of controls for adding a song and keeps it in step with the models behind it.
 * Typing, stepping and toggling go out to `form_`, and the form's change signals come back to
 * `refreshForm`, which writes its values into the widgets, so the view holds no copy of the input.
 * `refreshStatus` does the same for the MIDI pill and the learn button, from the router's armed
 * state and the manager's last log. The constructor creates the widgets first, then connects the
 * signals, and last calls both refresh methods, which dereference those widgets.
 */
#include "setlist-ui/QuickAddView.h"

#include "playback/SetlistEditor.h"
#include "setlist-ui/MidiStatusLine.h"
#include "setlist-ui/QuickAddForm.h"
#include "setlist-ui/SetlistMenus.h"
#include "triggers/MidiManager.h"
#include "triggers/TriggerRouter.h"
#include "ui/StageStyle.h"
#include "ui/StageTextFieldStyle.h"
#include "ui/StatusPill.h"
#include "ui/SymbolIcon.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int fieldWidth = 52;

// A column headed by its caption.
QWidget* captioned(const QString& caption, QWidget* content, QWidget* parent) {
    // `addWidget` makes the column the parent of `content`, so the parent a field was created with
    // is only temporary and the column deletes it.
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(
        StageStyle::label(caption, StageStyle::captionFont(), StageStyle::secondaryText, column));
    layout->addWidget(content);
    return column;
}

QToolButton* stepButton(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    button->setFixedSize(16, 12);
    return button;
}

} // namespace

QuickAddView::QuickAddView(QuickAddForm& form, const SetlistEditor& editor,
                           const SetlistMenus& menus, MidiManager& midiManager,
                           TriggerRouter& router, QWidget* parent)
    : QWidget(parent), form_(form), editor_(editor), menus_(menus), midiManager_(midiManager),
      router_(router), pill_(new StatusPill(this)) {
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 40%);"));

    add_ = new QToolButton(this);
    add_->setText(tr("Add"));
    add_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A press opens the menu at once; the button has no click action of its own.
    add_->setPopupMode(QToolButton::InstantPopup);
    add_->setToolTip(tr("Add video files or generators to the setlist"));
    SymbolIcon::apply(*add_, QStringLiteral("plus"));
    // Needs `add_` to exist already, as does `refreshAddButton` below.
    buildAddMenu();
    connect(&menus_, &SetlistMenus::changed, this, &QuickAddView::buildAddMenu);
    connect(&editor_, &SetlistEditor::takesEditsChanged, this, &QuickAddView::refreshAddButton);
    refreshAddButton();

    auto* controls = new QHBoxLayout;
    controls->setSpacing(14);
    controls->addWidget(noteColumn(), 0, Qt::AlignTop);
    controls->addWidget(stopColumn(), 0, Qt::AlignTop);
    controls->addWidget(modeColumn(), 0, Qt::AlignTop);
    controls->addStretch(1);
    controls->addWidget(add_, 0, Qt::AlignTop);

    error_ = StageStyle::label({}, StageStyle::systemFont(10), StageStyle::red, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(pill_, 0, Qt::AlignLeft);
    layout->addWidget(divider);
    layout->addLayout(controls);
    layout->addWidget(error_);

    connect(&midiManager_, &MidiManager::lastLogChanged, this, &QuickAddView::refreshStatus);
    connect(&router_, &TriggerRouter::isMidiLearnArmedChanged, this, &QuickAddView::refreshStatus);
    // The braced list deduces one type for its elements, so a signal with different parameters
    // can't join it and needs its own `connect`.
    for (auto signal : {&QuickAddForm::noteTextChanged, &QuickAddForm::stopNoteTextChanged,
                        &QuickAddForm::isLoopingSelectedChanged, &QuickAddForm::noteErrorChanged,
                        &QuickAddForm::stopNoteErrorChanged})
        connect(&form_, signal, this, &QuickAddView::refreshForm);
    // The signals report later changes only; these two calls show the state that exists at
    // construction.
    refreshStatus();
    refreshForm();
}

QWidget* QuickAddView::noteColumn() {
    auto* row = new QWidget(this);
    noteField_ = new QLineEdit(row);
    noteField_->setPlaceholderText(QStringLiteral("60"));
    StageTextFieldStyle::apply(noteField_, fieldWidth, Qt::AlignRight);
    auto* stepper = new QWidget(row);
    auto* stepperLayout = new QVBoxLayout(stepper);
    stepperLayout->setContentsMargins(0, 0, 0, 0);
    stepperLayout->setSpacing(0);
    QToolButton* up = stepButton(Qt::UpArrow, stepper);
    QToolButton* down = stepButton(Qt::DownArrow, stepper);
    stepperLayout->addWidget(up);
    stepperLayout->addWidget(down);
    learn_ = new QToolButton(row);
    learn_->setToolTip(tr("MIDI Learn: take the next incoming note"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(noteField_);
    layout->addWidget(stepper);
    layout->addWidget(learn_);

    // `textEdited` fires for the user's typing but not for `setText`, so the text that
    // `refreshForm` writes isn't sent back to the form.
    connect(noteField_, &QLineEdit::textEdited, &form_, &QuickAddForm::setNoteText);
    // The step buttons don't touch the field: the form works out the new text, which comes back
    // through `noteTextChanged`.
    connect(up, &QToolButton::clicked, &form_, [this] { form_.stepNote(+1); });
    connect(down, &QToolButton::clicked, &form_, [this] { form_.stepNote(-1); });
    // A second press disarms. The icon isn't changed here but in `refreshStatus`, so it also
    // follows arming and disarming done elsewhere.
    connect(learn_, &QToolButton::clicked, &router_,
            [this] { router_.setMidiLearnArmed(!router_.isMidiLearnArmed()); });
    return captioned(tr("Note"), row, this);
}

QWidget* QuickAddView::stopColumn() {
    stopField_ = new QLineEdit(this);
    stopField_->setPlaceholderText(QStringLiteral("—"));
    stopField_->setToolTip(tr("Stop note (empty = none, same as Note = toggle)"));
    StageTextFieldStyle::apply(stopField_, fieldWidth, Qt::AlignRight);
    connect(stopField_, &QLineEdit::textEdited, &form_, &QuickAddForm::setStopNoteText);
    return captioned(tr("Stop"), stopField_, this);
}

QWidget* QuickAddView::modeColumn() {
    mode_ = new QCheckBox(this);
    // `toggled` also fires when `refreshForm` calls `setChecked`, which hands the form its own
    // value back. Setting an unchanged state emits nothing, so the exchange ends there.
    connect(mode_, &QCheckBox::toggled, &form_, &QuickAddForm::setLoopingSelected);
    return captioned(tr("Mode"), mode_, this);
}

// The same menu is filled anew, so that a change while it is open only changes its entries.
void QuickAddView::buildAddMenu() {
    QMenu* menu = add_->menu();
    if (!menu) {
        menu = new QMenu(add_);
        // `setMenu` doesn't take ownership; the menu lives as long as the button because `add_` is
        // its parent.
        add_->setMenu(menu);
    }
    menu->clear();
    for (const SetlistMenuEntry& entry : menus_.addMenu()) {
        if (entry.kind == SetlistMenuEntry::Kind::divider) {
            menu->addSeparator();
            continue;
        }
        // The entry is captured by value: the loop's reference ends with the loop, while the
        // action can be picked much later.
        menu->addAction(SymbolIcon::icon(entry.symbol), entry.title, &form_,
                        [this, entry] { form_.choose(entry); });
    }
}

void QuickAddView::refreshAddButton() {
    add_->setEnabled(editor_.takesEdits());
}

void QuickAddView::refreshStatus() {
    const MidiStatusLine line =
        MidiStatusLine::of(router_.isMidiLearnArmed(), midiManager_.lastLog());
    pill_->setStatus(line.text, line.isActive);
    SymbolIcon::apply(*learn_, router_.isMidiLearnArmed() ? QStringLiteral("dot.circle.fill")
                                                          : QStringLiteral("dot.circle"));
}

void QuickAddView::refreshForm() {
    // `setText` moves the cursor to the end even for equal text. With the check, typing a 6 into
    // the middle of "10" leaves the cursor after the 6 when the form reports "160" back.
    if (noteField_->text() != form_.noteText())
        noteField_->setText(form_.noteText());
    if (stopField_->text() != form_.stopNoteText())
        stopField_->setText(form_.stopNoteText());
    mode_->setChecked(form_.isLoopingSelected());
    mode_->setText(form_.isLoopingSelected() ? tr("Loop") : tr("One-shot"));
    // One label serves both fields: the note's error comes first, and the stop note's shows once
    // the note has none.
    const QString error = form_.noteError().isEmpty() ? form_.stopNoteError() : form_.noteError();
    error_->setText(error);
    // A hidden label takes no room in the layout, so the card grows only while there is an error.
    error_->setVisible(!error.isEmpty());
}
