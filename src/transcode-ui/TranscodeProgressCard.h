#pragma once

#include "ui/BottomProgressCard.h"

class ProgressSpinner;
class QLabel;
class QProgressBar;
class QToolButton;
class VideoTranscoder;

// The card that floats over the bottom edge of the main window's content while the video
// transcoder works through its queue: the file being optimised, which job of how many, the
// running encode's progress as a bar and a percentage, and a button that cancels the whole
// queue. It is hidden, taking no clicks, while the transcoder is idle.
class TranscodeProgressCard : public BottomProgressCard {
    Q_OBJECT

public:
    explicit TranscodeProgressCard(VideoTranscoder& transcoder, QWidget* parent = nullptr);

    QLabel* title() const { return title_; }
    QLabel* count() const { return count_; }
    QLabel* percentage() const { return percentage_; }
    QProgressBar* bar() const { return bar_; }
    QToolButton* cancelButton() const { return cancel_; }

private:
    void refresh() override;

    VideoTranscoder& transcoder_;
    ProgressSpinner* spinner_;
    QLabel* title_;
    QLabel* count_;
    QLabel* percentage_;
    QToolButton* cancel_;
    QProgressBar* bar_;
};
