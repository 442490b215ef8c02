/*
 * Builds a three-page dialog and moves it forward one step per click of a single button. advance()
 * is the state machine: it reads step_, does the work of leaving that step and calls showStep() to
 * switch page and texts. The entered delay has one entry point, setMeasuredLatencyMs(), which the
 * slider and the quick buttons both use, so number, slider and explanation stay in agreement. The
 * stopwatch and the stage's measuring flag are shared state outside the pages; endMeasuring()
 * resets both and is reached from the button, from done() and from the destructor. The settings
 * are written only when the last step is confirmed.
 */
#include "output-ui/LatencyMeasurementView.h"

#include "output-ui/LatencyStopwatchView.h"
#include "playback/PlaybackSettings.h"
#include "playback/StageState.h"
#include "ui/StageCallout.h"
#include "ui/StageStyle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// The slider counts in steps, not milliseconds: 1000 / 10 gives positions 0 to 100, and position
// 15 stands for 150 ms. The step should divide the maximum evenly, or the integer division cuts
// off the top of the range.
constexpr int sliderStepMs = 10;
constexpr int sliderMaximumMs = 1000;

// The opacity scales a base alpha of 0.12, so the 0.4 used on the result page gives 0.048, a
// fainter line than the full-strength ones around the pages.
QFrame* divider(QWidget* parent, double opacity = 1) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: rgba(255,255,255,%1);").arg(0.12 * opacity));
    return line;
}

// The scroll area takes ownership of the content, which is why callers create it without a parent.
// Making it resizable lets the content follow the viewport's width, which the word-wrapped labels
// need; the permanent scroll bar keeps that width the same whether or not the page overflows.
QWidget* scrolling(QWidget* content, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setWidget(content);
    return area;
}

// Returns the label it was given, so the call can be nested inside addWidget().
QLabel* wrapping(QLabel* label) {
    label->setWordWrap(true);
    return label;
}

// Whole milliseconds of a number of seconds, truncated; kept within the 64-bit range.
qint64 wholeMilliseconds(double seconds) {
    // Truncation drops the fraction: 0.1234 s becomes 123.4 and then 123. The limit converted to
    // double rounds up to 2^63, which no longer fits in qint64, so the comparison has to include
    // equality. Only the upper end is checked, because the caller passes finite values above zero.
    const double ms = std::trunc(seconds * 1000);
    if (ms >= double(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    return qint64(ms);
}

// The badge is a circle because its 11 px radius is half of its 22 px side. It is aligned to the
// top so that it stays beside the first line when the text wraps, and the text's stretch of 1
// gives it the rest of the row.
QWidget* numberedRow(int number, const QString& text, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* badge = StageStyle::label(QString::number(number),
                                    StageStyle::monospacedFont(12, QFont::Bold), Qt::white, row);
    badge->setFixedSize(22, 22);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 11px;").arg(StageStyle::accent.name()));
    layout->addWidget(badge, 0, Qt::AlignTop);
    layout->addWidget(
        wrapping(StageStyle::label(text, StageStyle::calloutFont(), StageStyle::primaryText, row)),
        1);
    return row;
}

} // namespace

// Both references are kept for the dialog's whole life and the stage is used again in the
// destructor, so settings and stage must outlive the dialog.
LatencyMeasurementView::LatencyMeasurementView(PlaybackSettings& settings, StageState& stage,
                                               QWidget* parent)
    : QDialog(parent), settings_(settings), stage_(stage) {
    setWindowTitle(QStringLiteral("Projector Latency"));
    // The size is fixed, so the longer instruction and result pages are put in scroll areas rather
    // than growing the sheet.
    setFixedSize(sheetSize);
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 20, 20, 12);
    title_ =
        StageStyle::label(QString(), StageStyle::headlineFont(), StageStyle::primaryText, this);
    stepLabel_ =
        StageStyle::label(QString(), StageStyle::captionFont(), StageStyle::secondaryText, this);
    header->addWidget(title_);
    header->addStretch();
    header->addWidget(stepLabel_);
    layout->addLayout(header);
    layout->addWidget(divider(this));

    pages_ = new QStackedWidget(this);
    // The pages must be added in the order of the MeasurementStep values, since showStep() uses
    // the step's number as the page index.
    pages_->addWidget(makeInstructions());
    pages_->addWidget(makeMeasuring());
    pages_->addWidget(makeResult());
    layout->addWidget(pages_, 1);
    layout->addWidget(divider(this));

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(20, 20, 20, 20);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    // Without this, a QDialog lets Enter click an auto-default button; here Enter must not cancel
    // the sheet or move it to the next step by accident.
    cancelButton_->setAutoDefault(false);
    stepButton_ = new QPushButton(this);
    stepButton_->setAutoDefault(false);
    stepButton_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; "
                                              "border-radius: 5px; padding: 4px 12px; }")
                                   .arg(StageStyle::accent.name()));
    buttons->addWidget(cancelButton_);
    buttons->addStretch();
    buttons->addWidget(stepButton_);
    layout->addLayout(buttons);

    // Escape rejects the dialog, which is the same as Cancel.
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(stepButton_, &QPushButton::clicked, this, &LatencyMeasurementView::advance);
    // Comes last because it writes to the title, the step label, the page stack and the step
    // button, which must all exist by now.
    showStep(MeasurementStep::instructions);
}

// Covers a dialog destroyed without passing through done(), for example together with its parent
// while measuring; otherwise the stage's flag would stay raised. After a normal close this is a
// repeated call that sets the same idle state again.
LatencyMeasurementView::~LatencyMeasurementView() {
    endMeasuring();
}

QWidget* LatencyMeasurementView::makeInstructions() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);
    layout->addWidget(new StageCallout(
        StageCallout::Kind::info,
        QStringLiteral("This tool helps you measure the display latency of your projector or "
                       "external screen, and compensate for it during video playback."),
        content));
    const QStringList steps{
        QStringLiteral("Make sure your output window is visible on the projector/external screen."),
        QStringLiteral("Open your phone's camera and set it to Slow-Motion (240fps)."),
        QStringLiteral("Position your phone so both screens (computer + projector) are visible "
                       "in the frame."),
        QStringLiteral("Click \"Start Stopwatch\" — a stopwatch will appear on both screens."),
        QStringLiteral("Record a few seconds of slow-motion video, then stop."),
        QStringLiteral("Review the slow-motion footage frame-by-frame and note the time "
                       "difference between the two displays.")};
    auto* list = new QVBoxLayout;
    list->setSpacing(12);
    // The index starts at 0 and the badge shows i + 1, so the six texts are numbered 1 to 6 and
    // their order in the list is the order the user follows.
    for (int i = 0; i < steps.size(); ++i)
        list->addWidget(numberedRow(i + 1, steps[i], content));
    layout->addLayout(list);
    layout->addWidget(new StageCallout(
        StageCallout::Kind::warn,
        QStringLiteral("The output window must be open before starting. Go to Playback > Go "
                       "Live first if it's not showing."),
        content));
    layout->addStretch();
    return scrolling(content, this);
}

QWidget* LatencyMeasurementView::makeMeasuring() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(20);
    layout->addStretch();
    auto* caption = StageStyle::label(QStringLiteral("Stopwatch running on both screens"),
                                      StageStyle::calloutFont(), StageStyle::secondaryText, page);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    // The view gets a reference to this dialog's own stopwatch, so it shows the time that
    // advance() starts and endMeasuring() stops.
    auto* stopwatchView = new LatencyStopwatchView(stopwatch_, page);
    stopwatchView->setFixedHeight(120);
    layout->addWidget(stopwatchView);
    layout->addWidget(new StageCallout(
        StageCallout::Kind::info,
        QStringLiteral("Film both screens with slow-motion camera now. When done, click \"Stop & "
                       "Enter Result\"."),
        page));
    layout->addStretch();
    return page;
}

QWidget* LatencyMeasurementView::makeResult() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);
    layout->addWidget(wrapping(StageStyle::label(
        QStringLiteral("Review your slow-motion footage and enter the time difference between the "
                       "two displays:"),
        StageStyle::calloutFont(), StageStyle::secondaryText, content)));

    auto* measured = new QVBoxLayout;
    measured->setSpacing(8);
    measured->addWidget(StageStyle::label(QStringLiteral("Measured Latency"),
                                          StageStyle::captionFont(), StageStyle::secondaryText,
                                          content));
    auto* sliderRow = new QHBoxLayout;
    sliderRow->setSpacing(12);
    slider_ = new QSlider(Qt::Horizontal, content);
    // One slider step is 10 ms, so only multiples of 10 can be chosen.
    slider_->setRange(0, sliderMaximumMs / sliderStepMs);
    // A page step is 10 positions, so it moves the value by 100 ms, while a single step moves it
    // by 10 ms.
    slider_->setPageStep(10);
    value_ = StageStyle::label(QString(), StageStyle::monospacedFont(22, QFont::Bold),
                               StageStyle::primaryText, content);
    value_->setFixedWidth(90);
    value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sliderRow->addWidget(slider_, 1);
    sliderRow->addWidget(value_);
    measured->addLayout(sliderRow);
    auto* quickRow = new QHBoxLayout;
    quickRow->setSpacing(6);
    for (int milliseconds : quickValues) {
        auto* button = new QPushButton(QString::number(milliseconds), content);
        button->setFont(StageStyle::captionFont());
        button->setAutoDefault(false);
        // The number is captured by value because the click comes long after the loop variable is
        // gone.
        connect(button, &QPushButton::clicked, this,
                [this, milliseconds] { setMeasuredLatencyMs(milliseconds); });
        quickButtons_.append(button);
        quickRow->addWidget(button);
    }
    quickRow->addStretch();
    measured->addLayout(quickRow);
    layout->addLayout(measured);
    // Converts the position back to milliseconds: position 25 gives 250. Only changes made through
    // the slider itself arrive here, as the setter blocks the signal for its own updates.
    connect(slider_, &QSlider::valueChanged, this,
            [this](int value) { setMeasuredLatencyMs(value * sliderStepMs); });

    layout->addWidget(divider(content, 0.4));
    auto* whatItDoes = new QVBoxLayout;
    whatItDoes->setSpacing(6);
    QFont subheadline = StageStyle::calloutFont();
    subheadline.setWeight(QFont::DemiBold);
    whatItDoes->addWidget(StageStyle::label(QStringLiteral("What this does:"), subheadline,
                                            StageStyle::primaryText, content));
    explanation_ = wrapping(StageStyle::label(QString(), StageStyle::captionFont(),
                                              StageStyle::secondaryText, content));
    whatItDoes->addWidget(explanation_);
    layout->addLayout(whatItDoes);
    layout->addWidget(new StageCallout(
        StageCallout::Kind::warn,
        QStringLiteral("This compensation only works for pre-recorded video clips. Live "
                       "MIDI-triggered effects and generators cannot be compensated."),
        content));
    // The note is built once, from the offset stored when the dialog is created. Zero, negative
    // and non-finite offsets get no note, and currentOffset_ then stays null.
    const double offset = settings_.videoLatencyOffset();
    if (std::isfinite(offset) && offset > 0) {
        currentOffset_ =
            new StageCallout(StageCallout::Kind::info,
                             QStringLiteral("Current offset: %1ms. Saving will replace it.")
                                 .arg(wholeMilliseconds(offset)),
                             content);
        layout->addWidget(currentOffset_);
    }
    layout->addStretch();
    // Fills the value and explanation texts for the starting value. It has to follow the creation
    // of slider_, value_ and explanation_, which the setter uses without a null check.
    setMeasuredLatencyMs(0);
    return scrolling(content, this);
}

// Keeps the exact value for saving and shows rounded forms of it. With 123.7 the texts say 123,
// the slider goes to lround(12.37) = 12, and 123.7 is what gets stored. The value is not clamped
// here; above 1000 only the slider stops at its end.
void LatencyMeasurementView::setMeasuredLatencyMs(double milliseconds) {
    measuredLatencyMs_ = milliseconds;
    const auto whole = qint64(std::trunc(milliseconds));
    {
        // Without the blocker the slider would report its rounded position back into this method
        // and overwrite the exact value: 125 gives position 13, which would return as 130.
        const QSignalBlocker quiet(slider_);
        slider_->setValue(int(std::lround(milliseconds / sliderStepMs)));
    }
    value_->setText(QStringLiteral("%1 ms").arg(whole));
    explanation_->setText(
        QStringLiteral("When a video starts playing, it will seek to %1ms instead of 0ms. This "
                       "compensates for the projector's processing delay, keeping the video in "
                       "sync with your live performance.")
            .arg(whole));
}

// Changes only what is displayed and step_; the stopwatch, the flag and the settings are left to
// advance().
void LatencyMeasurementView::showStep(MeasurementStep step) {
    step_ = step;
    pages_->setCurrentIndex(int(step));
    switch (step) {
    case MeasurementStep::instructions:
        title_->setText(QStringLiteral("Projector Latency Measurement"));
        stepButton_->setText(QStringLiteral("Start Stopwatch"));
        break;
    case MeasurementStep::measuring:
        title_->setText(QStringLiteral("Measuring..."));
        stepButton_->setText(QStringLiteral("Stop & Enter Result"));
        break;
    case MeasurementStep::result:
        title_->setText(QStringLiteral("Enter Measured Latency"));
        stepButton_->setText(QStringLiteral("Save & Apply"));
        break;
    }
    // Steps count from 0 in the enum, so the measuring step, number 1, reads "Step 2/3".
    stepLabel_->setText(QStringLiteral("Step %1/3").arg(int(step) + 1));
}

void LatencyMeasurementView::advance() {
    switch (step_) {
    case MeasurementStep::instructions:
        showStep(MeasurementStep::measuring);
        // Started before the flag is raised, so the output's stopwatch finds the start time set.
        stopwatch_.start();
        stage_.setIsLatencyMeasuring(true);
        break;
    case MeasurementStep::measuring:
        // Ends the measurement before the result page appears, so neither screen keeps a running
        // stopwatch while the user enters the number.
        endMeasuring();
        showStep(MeasurementStep::result);
        break;
    case MeasurementStep::result:
        // The setting is in seconds: 150 ms is stored as 0.15. It is written before accept(),
        // which closes the dialog through done(); cancelling never reaches this line, so the old
        // offset stays.
        settings_.setVideoLatencyOffset(measuredLatencyMs_ / 1000);
        accept();
        break;
    }
}

// Called more than once on the usual path, on leaving the measuring step, in done() and in the
// destructor, so it must stay harmless when nothing is being measured.
void LatencyMeasurementView::endMeasuring() {
    stopwatch_.stop();
    stage_.setIsLatencyMeasuring(false);
}

void LatencyMeasurementView::done(int result) {
    // Every way out (Cancel, Escape, closing the window, Save & Apply) ends the measurement.
    endMeasuring();
    QDialog::done(result);
}

QString LatencyMeasurementView::titleText() const {
    return title_->text();
}

QString LatencyMeasurementView::stepText() const {
    return stepLabel_->text();
}

// Finds the button by its label, so the labels must remain bare numbers. A value outside
// quickValues, such as 75, gives null.
QPushButton* LatencyMeasurementView::quickValueButton(int milliseconds) const {
    for (QPushButton* button : quickButtons_) {
        if (button->text() == QString::number(milliseconds))
            return button;
    }
    return nullptr;
}

QString LatencyMeasurementView::valueText() const {
    return value_->text();
}

QString LatencyMeasurementView::explanationText() const {
    return explanation_->text();
}
