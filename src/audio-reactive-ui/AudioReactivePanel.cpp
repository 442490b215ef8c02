/*
 * Shows the state of an AudioReactiveEngine and passes the user's commands to it. Data runs in a
 * circle: a button or menu entry calls the engine or its mappings, their signals call showState,
 * showLevels or showMappings, and these read the engine afresh. The command handlers therefore
 * never update the widgets themselves. The constructor builds all the widgets first, then connects
 * the signals, and finally calls the three show methods once to fill in the present state. The
 * engine and the effects are held by reference and must outlive the panel.
 */
#include "audio-reactive-ui/AudioReactivePanel.h"

#include "audio-reactive-ui/AudioMappingRow.h"
#include "audio-reactive-ui/AudioParameterChoice.h"
#include "audio-reactive-ui/AudioReactiveTexts.h"
#include "audio-reactive-ui/LevelMeter.h"
#include "audio/AudioReactiveEngine.h"
#include "ui/StageCallout.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"
#include "ui/SymbolView.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int headerSymbolSize = 20;

// The opacity runs from 0 to 1 and ends up in the colour's alpha part: 0.2 gives #33ffffff.
QFrame* divider(QWidget* parent, float opacity) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;")
                            .arg(QColor::fromRgbF(1, 1, 1, opacity).name(QColor::HexArgb)));
    return line;
}

QLabel* heading(const QString& text, QWidget* parent) {
    return StageStyle::label(text, StageStyle::monospacedFont(9, QFont::Bold),
                             StageStyle::secondaryText, parent);
}

} // namespace

// addMenu_, emptyNote_ and rowsLayout_ are made in the initializer list because the body's build
// steps use them; the menu must exist before buildMappingsHeading() attaches it to its button.
AudioReactivePanel::AudioReactivePanel(AudioReactiveEngine& engine, EffectManager& effects,
                                       QWidget* parent)
    : QFrame(parent), engine_(engine), effects_(effects), addMenu_(new QMenu(this)),
      emptyNote_(new QWidget(this)), rowsLayout_(new QVBoxLayout) {
    setObjectName(QStringLiteral("audioReactivePanel"));
    setFixedSize(panelSize);
    setStyleSheet(QStringLiteral("#audioReactivePanel { background: %1; border: 1px solid %2; "
                                 "border-radius: 12px; }")
                      .arg(QColor::fromRgbF(0, 0, 0, 0.85f).name(QColor::HexArgb),
                           StageStyle::surfaceStroke.name(QColor::HexArgb)));

    auto* content = new QWidget;
    auto* sections = new QVBoxLayout(content);
    sections->setContentsMargins(16, 16, 16, 16);
    sections->setSpacing(16);
    sections->addWidget(buildBands());
    sections->addWidget(divider(content, 0.2f));
    auto* mappings = new QVBoxLayout;
    mappings->setSpacing(10);
    mappings->addWidget(buildMappingsHeading());
    auto* note = new QVBoxLayout(emptyNote_);
    note->setContentsMargins(0, 16, 0, 16);
    note->setSpacing(6);
    note->addWidget(new SymbolView(QStringLiteral("arrow.triangle.2.circlepath"), 20,
                                   StageStyle::tertiaryText, emptyNote_),
                    0, Qt::AlignHCenter);
    note->addWidget(StageStyle::label(QStringLiteral("No mappings yet"),
                                      StageStyle::monospacedFont(11), StageStyle::tertiaryText,
                                      emptyNote_),
                    0, Qt::AlignHCenter);
    QLabel* hint =
        StageStyle::label(QStringLiteral("Add a mapping to link audio bands to effect parameters"),
                          StageStyle::monospacedFont(9), StageStyle::tertiaryText, emptyNote_);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    note->addWidget(hint);
    mappings->addWidget(emptyNote_);
    rowsLayout_->setSpacing(10);
    mappings->addLayout(rowsLayout_);
    sections->addLayout(mappings);
    // Takes up the spare height, so that a short list stays at the top instead of spreading out.
    sections->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(content);
    // Lets the content follow the width of the scroll area; it scrolls only when it needs more
    // room than there is.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    // Must be made before the first showState(), which sets its text and decides whether it shows.
    failure_ = new StageCallout(StageCallout::Kind::warn, {}, this);
    auto* failureRow = new QHBoxLayout;
    failureRow->setContentsMargins(16, 0, 16, 12);
    failureRow->addWidget(failure_);
    column->addLayout(failureRow);
    column->addWidget(divider(this, 0.3f));
    // The scroll area alone has a stretch, so it gives up height when the failure note appears;
    // the panel's size is fixed.
    column->addWidget(scroll, 1);

    connect(startStop_, &QPushButton::clicked, this, &AudioReactivePanel::startOrStop);
    // Filled each time it opens, so the entries match the mappings of that moment.
    connect(addMenu_, &QMenu::aboutToShow, this, &AudioReactivePanel::fillAddMappingMenu);
    // A failed start may leave the active state as it was, so the failure has a signal of its own
    // leading to the same method.
    connect(&engine_, &AudioReactiveEngine::isActiveChanged, this, &AudioReactivePanel::showState);
    connect(&engine_, &AudioReactiveEngine::startFailureChanged, this,
            &AudioReactivePanel::showState);
    connect(&engine_, &AudioReactiveEngine::levelsChanged, this, &AudioReactivePanel::showLevels);
    connect(&engine_.mappings(), &AudioMappings::mappingsChanged, this,
            &AudioReactivePanel::showMappings);
    // The signals report changes only; without these calls the panel would stay blank until the
    // engine's next one.
    showState();
    showLevels();
    showMappings();
}

// Besides laying out the header, this sets symbol_, status_ and startStop_. The status and the
// button stay without text until showState() runs.
QWidget* AudioReactivePanel::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(10);
    symbol_ = new SymbolView(QStringLiteral("waveform.circle"), headerSymbolSize,
                             StageStyle::secondaryText, header);
    row->addWidget(symbol_);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(StageStyle::label(QStringLiteral("Audio Reactive"),
                                        StageStyle::monospacedFont(13, QFont::Bold),
                                        StageStyle::primaryText, header));
    status_ =
        StageStyle::label({}, StageStyle::monospacedFont(10), StageStyle::secondaryText, header);
    titles->addWidget(status_);
    row->addLayout(titles, 1);
    startStop_ = new QPushButton(header);
    startStop_->setFont(StageStyle::systemFont(11, QFont::DemiBold));
    row->addWidget(startStop_);
    return header;
}

QWidget* AudioReactivePanel::buildBands() {
    auto* bands = new QWidget;
    auto* column = new QVBoxLayout(bands);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(heading(QStringLiteral("FREQUENCY BANDS"), bands));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(12);
    // The order is shared with showLevels(), which matches levels to meters by position alone. A
    // band added, dropped or moved here needs the same change there.
    const std::pair<const char*, AudioBand> meters[] = {{"BASS", AudioBand::bass},
                                                        {"MID", AudioBand::mid},
                                                        {"HIGH", AudioBand::high},
                                                        {"RMS", AudioBand::rms}};
    for (const auto& [label, band] : meters) {
        auto* meter =
            new LevelMeter(QString::fromLatin1(label), AudioReactiveTexts::bandColor(band), bands);
        meter->setFixedHeight(80);
        meters_.append(meter);
        row->addWidget(meter);
    }
    column->addLayout(row);
    return bands;
}

QWidget* AudioReactivePanel::buildMappingsHeading() {
    auto* headingRow = new QWidget;
    auto* row = new QHBoxLayout(headingRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(heading(QStringLiteral("MAPPINGS"), headingRow));
    row->addStretch();
    auto* add = new QToolButton(headingRow);
    add->setText(QStringLiteral("Add Mapping"));
    add->setFont(StageStyle::systemFont(11));
    add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    add->setAutoRaise(true);
    // A click anywhere on the button opens the menu; the button has no action of its own.
    add->setPopupMode(QToolButton::InstantPopup);
    add->setMenu(addMenu_);
    SymbolIcon::apply(*add, QStringLiteral("plus.circle.fill"));
    row->addWidget(add);
    return headingRow;
}

// One entry per effect parameter; a parameter already mapped cannot be added again.
void AudioReactivePanel::fillAddMappingMenu() {
    // Also deletes the old entries, which the menu owns, and their connections with them.
    addMenu_->clear();
    const QList<AudioMapping> mapped = engine_.mappings().mappings();
    for (const AudioParameterChoice& choice : AudioParameterChoice::of(effects_)) {
        QAction* entry = addMenu_->addAction(choice.displayName);
        // Mapped parameters stay in the menu but are greyed out, so the list keeps the same order
        // and length whatever is mapped.
        entry->setEnabled(std::none_of(mapped.cbegin(), mapped.cend(), [&](const AudioMapping& m) {
            return m.parameterID == choice.id;
        }));
        // The id is captured by value because the list of choices is gone by the time an entry is
        // clicked. A new mapping starts on the rms band; its row can change that.
        connect(entry, &QAction::triggered, this,
                [this, id = choice.id] { engine_.mappings().addMapping(id, AudioBand::rms); });
    }
}

// Decides by the engine's state, not the button's text. The button changes only when the engine
// signals, so a start that fails leaves it offering to start.
void AudioReactivePanel::startOrStop() {
    if (engine_.isActive())
        engine_.stopCapture();
    else
        engine_.startEffects(effects_);
}

void AudioReactivePanel::showState() {
    const bool isActive = engine_.isActive();
    symbol_->setSymbol(isActive ? QStringLiteral("waveform.circle.fill")
                                : QStringLiteral("waveform.circle"),
                       isActive ? StageStyle::green : StageStyle::secondaryText);
    status_->setText(AudioReactiveTexts::statusLine(isActive, engine_.selectedDeviceName(),
                                                    engine_.selectedChannelName()));
    startStop_->setText(AudioReactiveTexts::startStopTitle(isActive));
    const QString failure = engine_.startFailure();
    failure_->textLabel()->setText(failure.isEmpty() ? QString()
                                                     : AudioReactiveTexts::startFailure(failure));
    // The note needs both conditions: a failure text left over from an earlier try stays hidden
    // while the engine runs.
    failure_->setVisible(!isActive && !failure.isEmpty());
    startStop_->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: %1; border-radius: 6px; "
                       "padding: 3px 10px; }")
            .arg((isActive ? StageStyle::red : StageStyle::green).name(QColor::HexArgb)));
}

void AudioReactivePanel::showLevels() {
    const AudioBandLevels levels = engine_.levels();
    // Must list the values in the order in which buildBands() appended the meters, and hold at
    // least as many as there are meters.
    const float values[] = {levels.bass, levels.mid, levels.high, levels.rms};
    for (qsizetype i = 0; i < meters_.size(); ++i)
        meters_[i]->setValue(values[i]);
}

// Rows are made anew when mappings come or go; a row's own edits leave it in place.
void AudioReactivePanel::showMappings() {
    const QList<AudioMapping> mappings = engine_.mappings().mappings();
    // Compares ids by position, and lists of different length are unequal. Rows A, B match
    // mappings A, B even if B's sensitivity changed, so a slider being dragged is not replaced
    // under the mouse; with A removed, B alone does not match and the rows are rebuilt.
    const bool isSameList =
        std::equal(mappings.cbegin(), mappings.cend(), rows_.cbegin(), rows_.cend(),
                   [](const AudioMapping& mapping, const AudioMappingRow* row) {
                       return mapping.id == row->mappingID();
                   });
    // Set before the early return: on the first call with no mappings both lists are empty and
    // count as the same, yet the note still has to show.
    emptyNote_->setVisible(mappings.isEmpty());
    if (isSameList)
        return;
    // A row may be the one whose button removed its mapping: it goes once its click is done.
    for (AudioMappingRow* row : std::exchange(rows_, {})) {
        // Deletion waits for the event loop, so the old row is taken out of the layout and hidden
        // now; otherwise it would stand beside the new rows until then.
        rowsLayout_->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    // Made once and shared by all the new rows, which use it only while they are being
    // constructed.
    const QList<AudioParameterChoice> choices = AudioParameterChoice::of(effects_);
    for (const AudioMapping& mapping : mappings) {
        auto* row = new AudioMappingRow(mapping, choices, engine_.mappings(), effects_, this);
        // Rows are kept in the order of the mappings, which the comparison above depends on.
        rows_.append(row);
        rowsLayout_->addWidget(row);
    }
}

QString AudioReactivePanel::statusText() const {
    return status_->text();
}

// An empty string means that no failure shows, whatever text the hidden note may hold.
QString AudioReactivePanel::failureText() const {
    return failure_->isHidden() ? QString() : failure_->text();
}

bool AudioReactivePanel::showsEmptyNote() const {
    return !emptyNote_->isHidden();
}

// Opens the panel as a popup that deletes itself when it closes, so the caller keeps no pointer.
// The anchor is its parent and takes the panel with it if it goes first.
void AudioReactivePanel::showBelow(AudioReactiveEngine& engine, EffectManager& effects,
                                   QWidget* anchor) {
    auto* panel = new AudioReactivePanel(engine, effects, anchor);
    panel->setWindowFlag(Qt::Popup);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    // Comes after the popup flag: a window is moved in screen coordinates, a plain child in its
    // parent's. The point is the anchor's lower left corner.
    panel->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    panel->show();
}
