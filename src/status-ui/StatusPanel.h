#pragma once

#include <QStringList>
#include <QWidget>

class CapsuleView;
class OutputWindowManager;
class WidgetOpacity;
class QHBoxLayout;
class QLabel;
class QToolButton;
class StatusDot;
class SyphonOutputManager;
class VideoPlayerModel;

// The output status block of the sidebar's Status card. Its first line tells whether the picture
// is live on a display, shared only, or off (with a pulsing dot while live) and offers, when the
// idle image waits for the first play, a button that resets the played state so the idle image
// is hidden again. The second line shows chips for conditions that change what the audience sees
// or hears (muted sound, sharing, a global stop note, a video delay); the third the sidebar's
// description of the output display. Each part follows the signals of what it shows. Main
// thread.
class StatusPanel : public QWidget {
    Q_OBJECT

public:
    StatusPanel(VideoPlayerModel& videoModel, OutputWindowManager& windowManager,
                SyphonOutputManager& syphonManager, QWidget* parent = nullptr);

    // The description of the output display; empty shows no third line.
    void setSubtitle(const QString& subtitle);

    QString stateLabel() const;
    StatusDot* dot() const { return dot_; }
    // Present only while the idle image waits for the first play.
    QToolButton* resetButton() const { return resetButton_; }
    double resetButtonOpacity() const;
    // The texts of the chips shown, in order; the chip line is hidden when there are none.
    QStringList chipTexts() const;
    QWidget* chipLine() const { return chipLine_; }
    QLabel* subtitle() const { return subtitle_; }

    // Hides the idle image again until the next song plays.
    void resetPlayedState();

private:
    void showOutputState();
    void showChips();
    void showResetButton();

    VideoPlayerModel& videoModel_;
    OutputWindowManager& windowManager_;
    SyphonOutputManager& syphonManager_;
    StatusDot* dot_;
    QLabel* stateLabel_;
    QToolButton* resetButton_;
    WidgetOpacity* resetOpacity_;
    QWidget* chipLine_;
    QHBoxLayout* chipRow_;
    QLabel* subtitle_;
};
