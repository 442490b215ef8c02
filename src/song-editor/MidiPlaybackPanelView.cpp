/*
 * Builds a scrolling column of a header, the edit fields and the picture source section, then
 * keeps the fields and the model's MIDI settings in step. A user's edit goes from a control to
 * MidiSettingsEdit, whose change signal comes back to a show method that writes the value into the
 * control. A learned note enters the same loop from the notification centre through takeNote.
 * Widgets have to be built before the connections and the first show calls, since those use the
 * field pointers that buildFields fills in.
 */
#include "song-editor/MidiPlaybackPanelView.h"

#include "platform/NotificationNames.h"
#include "song-editor/DividerLine.h"
#include "song-editor/MidiNoteField.h"
#include "song-editor/SongSourceSection.h"
#include "song-editor/model/SongEditorViewModel.h"
#include "ui/StageCallout.h"
#include "ui/StageStyle.h"
#include "ui/StageTextFieldStyle.h"
#include "ui/SwitchButton.h"
#include "ui/SymbolIcon.h"
#include "ui/SymbolView.h"
#include "ui/WidgetOpacity.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int panelPadding = 20;
constexpr int stopNoteIndent = 24;
constexpr int nameFieldWidth = 300;

QWidget* panelDivider(QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(panelPadding, 0, panelPadding, 0);
    layout->addWidget(horizontalDividerLine(holder, 0.4));
    return holder;
}

QWidget* indented(QWidget* child, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(stopNoteIndent, 0, 0, 0);
    layout->addWidget(child);
    return holder;
}

} // namespace

MidiPlaybackPanelView::MidiPlaybackPanelView(SongEditorViewModel& model, QWidget* parent)
    : QWidget(parent), model_(&model) {
    setObjectName(QStringLiteral("MidiPlaybackPanelView"));
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(buildHeader());
    stack->addWidget(panelDivider(content));
    stack->addWidget(buildFields());
    stack->addWidget(panelDivider(content));
    stack->addWidget(new SongSourceSection(model, content));
    stack->addStretch(1);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidget(content);
    // QScrollArea::setWidget turns the content's background filling on, so switching it off has to
    // come after that call; done earlier, it would be undone and the content would paint over what
    // lies behind the panel.
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    connectControls();
    observeModel();
    // The observer passes on the notification's user info without looking at it; learn_ decides in
    // takeNote whether the note is wanted.
    noteObserver_ = NotificationCenter::defaultCenter().addObserver(
        QLatin1String(NotificationName::midiNoteReceived),
        [this](const Notification& notification) { takeNote(notification.userInfo); });
    // The change signals report later edits only, so the starting values have to be shown once by
    // hand.
    showName();
    showNotes();
    showLooping();
    showLearn();
}

QWidget* MidiPlaybackPanelView::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(panelPadding, panelPadding, panelPadding, panelPadding);
    row->setSpacing(10);
    row->addWidget(new SymbolView(QStringLiteral("pianokeys"), 22, QColor(), header));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(StageStyle::label(QStringLiteral("MIDI & Playback"),
                                        StageStyle::headlineFont(), StageStyle::primaryText,
                                        header));
    titles->addWidget(
        StageStyle::label(QStringLiteral("Configure trigger, stop, and playback settings"),
                          StageStyle::captionFont(), StageStyle::secondaryText, header));
    row->addLayout(titles);
    row->addStretch(1);
    return header;
}

// Creates the controls without values or connections; the values arrive through the show methods.
// The helpers make rows with the panel as parent, and adding them to a layout then moves them
// under the widget that owns that layout.
QWidget* MidiPlaybackPanelView::buildFields() {
    auto* fields = new QWidget(this);
    auto* stack = new QVBoxLayout(fields);
    stack->setContentsMargins(panelPadding, panelPadding, panelPadding, panelPadding);
    stack->setSpacing(20);

    nameField_ = new QLineEdit(fields);
    nameField_->setPlaceholderText(QStringLiteral("Name"));
    StageTextFieldStyle::apply(nameField_, nameFieldWidth, Qt::AlignLeft | Qt::AlignVCenter);
    stack->addWidget(captioned(QStringLiteral("Song Name"), nameField_));

    triggerField_ = new MidiNoteField(fields);
    triggerLearn_ = learnButton(QStringLiteral("MIDI Learn: press a key to set the trigger note"));
    stack->addWidget(
        captioned(QStringLiteral("MIDI Trigger Note"), noteRow(triggerField_, triggerLearn_)));

    auto* stopGroup = new QWidget(fields);
    auto* stopLayout = new QVBoxLayout(stopGroup);
    stopLayout->setContentsMargins(0, 0, 0, 0);
    stopLayout->setSpacing(6);
    stopNoteSwitch_ = new SwitchButton(QStringLiteral("Stop Note"), stopGroup);
    stopNoteSwitch_->setToolTip(
        QStringLiteral("Dedicated MIDI note to stop this video. When same as trigger, acts as "
                       "toggle."));
    stopLayout->addWidget(stopNoteSwitch_, 0, Qt::AlignLeft);
    stopField_ = new MidiNoteField(stopGroup);
    stopLearn_ = learnButton(QStringLiteral("MIDI Learn: press a key to set the stop note"));
    stopRow_ = indented(noteRow(stopField_, stopLearn_), stopGroup);
    stopLayout->addWidget(stopRow_);
    sameAsTriggerCallout_ = new StageCallout(
        StageCallout::Kind::info,
        QStringLiteral("Same as trigger note — acts as toggle (press to start, press again to "
                       "stop)."),
        stopGroup);
    QWidget* callout = indented(sameAsTriggerCallout_, stopGroup);
    stopLayout->addWidget(callout);
    stopRowOpacity_ = new WidgetOpacity(*stopRow_, 1);
    // The opacity is put on the callout's holder, not on the callout itself, and showNotes reaches
    // that same holder through parentWidget, so hiding and fading act on one widget.
    calloutOpacity_ = new WidgetOpacity(*callout, 1);
    // Both start explicitly hidden so that the first showNotes finds isHidden true and, for a song
    // that has a stop note, goes through the fade in reveal.
    stopRow_->hide();
    callout->hide();
    stack->addWidget(stopGroup);

    loopSwitch_ = new SwitchButton({}, fields);
    loopSwitch_->setToolTip(
        QStringLiteral("Loop: video repeats endlessly. One-shot: plays once and stops."));
    stack->addWidget(loopSwitch_, 0, Qt::AlignLeft);
    return fields;
}

QWidget* MidiPlaybackPanelView::captioned(const QString& caption, QWidget* control) {
    auto* group = new QWidget(this);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(
        StageStyle::label(caption, StageStyle::captionFont(), StageStyle::secondaryText, group));
    layout->addWidget(control, 0, Qt::AlignLeft);
    return group;
}

QWidget* MidiPlaybackPanelView::noteRow(MidiNoteField* field, QPushButton* learn) {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(field);
    layout->addWidget(learn);
    layout->addStretch(1);
    return row;
}

QPushButton* MidiPlaybackPanelView::learnButton(const QString& toolTip) {
    auto* button = new QPushButton(QStringLiteral("Learn"), this);
    button->setToolTip(toolTip);
    return button;
}

void MidiPlaybackPanelView::connectControls() {
    MidiSettingsEdit* settings = &model_->midiSettings();
    // textEdited is raised by typing and not by setText, so showName can write into the field
    // without sending the text back to the model.
    connect(nameField_, &QLineEdit::textEdited, settings, &MidiSettingsEdit::setEditName);
    connect(triggerField_, &MidiNoteField::noteChosen, settings, &MidiSettingsEdit::setEditNote);
    connect(stopField_, &MidiNoteField::noteChosen, settings,
            [settings](int note) { settings->setEditStopNote(note); });
    // Turning the switch on starts the stop note at the trigger note, so with trigger 60 the stop
    // note becomes 60 as well. Turning it off clears the stop note, and an earlier choice such as
    // 64 is not remembered here.
    connect(stopNoteSwitch_, &SwitchButton::clicked, settings, [settings](bool hasStopNote) {
        settings->setEditStopNote(hasStopNote ? std::optional(settings->editNote()) : std::nullopt);
    });
    connect(loopSwitch_, &SwitchButton::clicked, settings, &MidiSettingsEdit::setEditIsLooping);
    connect(triggerLearn_, &QPushButton::clicked, this,
            [this] { toggleLearn(MidiLearn::Target::trigger); });
    connect(stopLearn_, &QPushButton::clicked, this,
            [this] { toggleLearn(MidiLearn::Target::stop); });
}

// A change of either note runs the same showNotes, because the stop field's fallback value and the
// callout depend on both notes.
void MidiPlaybackPanelView::observeModel() {
    SongEditorViewModel* model = model_;
    connect(&model->midiSettings(), &MidiSettingsEdit::editNameChanged, this,
            &MidiPlaybackPanelView::showName);
    connect(&model->midiSettings(), &MidiSettingsEdit::editNoteChanged, this,
            &MidiPlaybackPanelView::showNotes);
    connect(&model->midiSettings(), &MidiSettingsEdit::editStopNoteChanged, this,
            &MidiPlaybackPanelView::showNotes);
    connect(&model->midiSettings(), &MidiSettingsEdit::editIsLoopingChanged, this,
            &MidiPlaybackPanelView::showLooping);
}

void MidiPlaybackPanelView::toggleLearn(MidiLearn::Target target) {
    learn_.toggle(target);
    showLearn();
}

// Asks learn_ whether the received note was wanted. None leaves the model and the buttons alone;
// otherwise the note goes to the setter of the learned target, whose change signal refreshes the
// fields, and showLearn then redraws the buttons from learn_.
void MidiPlaybackPanelView::takeNote(const QVariantMap& userInfo) {
    // model_ is a QPointer and becomes null when the model is destroyed, and a notification can
    // still arrive after that.
    if (!model_)
        return;
    const std::optional<MidiLearn::LearnedNote> learned = learn_.take(userInfo);
    if (!learned)
        return;
    if (learned->target == MidiLearn::Target::stop)
        model_->midiSettings().setEditStopNote(learned->note);
    else
        model_->midiSettings().setEditNote(learned->note);
    showLearn();
}

void MidiPlaybackPanelView::showName() {
    // Rewriting the text the user is typing would move the cursor.
    if (nameField_->text() != model_->midiSettings().editName())
        nameField_->setText(model_->midiSettings().editName());
}

// Without a stop note the hidden stop field is given the trigger note, so trigger 60 puts 60 in
// both fields. With trigger 60 and stop 64 each field shows its own note and the stop row is
// revealed.
void MidiPlaybackPanelView::showNotes() {
    triggerField_->setNote(model_->midiSettings().editNote());
    const std::optional<int>& stopNote = model_->midiSettings().editStopNote();
    stopNoteSwitch_->setChecked(stopNote.has_value());
    stopField_->setNote(stopNote.value_or(model_->midiSettings().editNote()));
    reveal(*stopRow_, *stopRowOpacity_, stopNote.has_value());
    reveal(*sameAsTriggerCallout_->parentWidget(), *calloutOpacity_,
           model_->midiSettings().isStopNoteSameAsTrigger());
}

// The stop note's row and the callout fade in as they appear and leave at once.
void MidiPlaybackPanelView::reveal(QWidget& widget, WidgetOpacity& opacity, bool isShown) {
    // isHidden tells whether this widget was itself hidden, unlike isVisible, which is also false
    // while a parent is not on screen. A widget already revealed takes this branch, so repeated
    // showNotes calls don't restart its fade.
    if (!isShown || !widget.isHidden()) {
        widget.setVisible(isShown);
        return;
    }
    // The opacity drops to 0 before the widget is made visible; in the other order it could appear
    // at full strength for a moment before fading in.
    opacity.setOpacity(0);
    widget.setVisible(true);
    opacity.animateTo(1, StageStyle::quick());
}

void MidiPlaybackPanelView::showLooping() {
    const bool isLooping = model_->midiSettings().editIsLooping();
    loopSwitch_->setChecked(isLooping);
    loopSwitch_->setText(isLooping ? QStringLiteral("Loop") : QStringLiteral("One-shot"));
}

void MidiPlaybackPanelView::showLearn() {
    const auto show = [this](QPushButton* button, MidiLearn::Target target) {
        const bool isArmed = learn_.isArmedFor(target);
        SymbolIcon::apply(*button, isArmed ? QStringLiteral("dot.circle.fill")
                                           : QStringLiteral("dot.circle"));
        // Starts from the panel's own palette on each call, so a disarmed button loses the accent
        // colour it had while armed.
        QPalette palette = this->palette();
        if (isArmed)
            palette.setColor(QPalette::ButtonText, StageStyle::accent);
        button->setPalette(palette);
        button->setProperty("isTinted", isArmed);
    };
    show(triggerLearn_, MidiLearn::Target::trigger);
    show(stopLearn_, MidiLearn::Target::stop);
}
