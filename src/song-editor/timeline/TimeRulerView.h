#pragma once

#include <QPointer>
#include <QWidget>

class SongEditorViewModel;

// The 28-point ruler above the timeline, in seconds or in bars and beats (see RulerTicks). It
// shows the part of the timeline the canvas has scrolled to and takes no input.
class TimeRulerView : public QWidget {
    Q_OBJECT

public:
    static constexpr int rulerHeight = 28;

    explicit TimeRulerView(SongEditorViewModel& model, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<SongEditorViewModel> model_;
};
