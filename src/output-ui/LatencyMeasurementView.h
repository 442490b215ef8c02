#pragma once

#include "output-ui/MeasurementStep.h"
#include "output-ui/StopwatchTimer.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;
class PlaybackSettings;
class StageCallout;
class StageState;

// The projector latency sheet: instructions, a stopwatch shown at once here and full screen on
// the output window (through the stage's measuring flag) to be filmed in slow motion, then the
// measured delay entered and stored as the video latency offset. Every presentation starts from
// step 1 at 0 ms; every way out of the measuring step stops the stopwatch and clears the flag.
class LatencyMeasurementView : public QDialog {
    Q_OBJECT

public:
    static constexpr QSize sheetSize{520, 440};
    static constexpr int quickValues[] = {0, 50, 100, 150, 200, 300, 500};

    LatencyMeasurementView(PlaybackSettings& settings, StageState& stage,
                           QWidget* parent = nullptr);
    ~LatencyMeasurementView() override;

    MeasurementStep step() const { return step_; }
    double measuredLatencyMs() const { return measuredLatencyMs_; }
    void setMeasuredLatencyMs(double milliseconds);
    StopwatchTimer& stopwatch() { return stopwatch_; }

    QString titleText() const;
    QString stepText() const;
    QPushButton* stepButton() const { return stepButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QSlider* slider() const { return slider_; }
    QPushButton* quickValueButton(int milliseconds) const;
    QString valueText() const;
    QString explanationText() const;
    // The "Current offset" note, null while the stored offset is 0.
    StageCallout* currentOffsetCallout() const { return currentOffset_; }

    // The step button: Start Stopwatch, Stop & Enter Result, Save & Apply.
    void advance();

    void done(int result) override;

private:
    QWidget* makeInstructions();
    QWidget* makeMeasuring();
    QWidget* makeResult();
    void showStep(MeasurementStep step);
    void endMeasuring();

    PlaybackSettings& settings_;
    StageState& stage_;
    StopwatchTimer stopwatch_;
    MeasurementStep step_ = MeasurementStep::instructions;
    double measuredLatencyMs_ = 0;
    QLabel* title_;
    QLabel* stepLabel_;
    QStackedWidget* pages_;
    QPushButton* cancelButton_;
    QPushButton* stepButton_;
    QSlider* slider_ = nullptr;
    QLabel* value_ = nullptr;
    QLabel* explanation_ = nullptr;
    StageCallout* currentOffset_ = nullptr;
    QList<QPushButton*> quickButtons_;
};
