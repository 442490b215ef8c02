#pragma once

#include <QPointer>
#include <QWidget>

class SongEditorViewModel;

// The band under the ruler where the song's pictures lie. Pressing or dragging on it scrubs:
// the playhead goes to the time under the pointer (within the song) and the preview seeks
// there. It shows the playhead's handle, and the part of the timeline the canvas has scrolled
// to.
class TimelineStrip : public QWidget {
    Q_OBJECT

public:
    static constexpr int stripHeight = 40;

    explicit TimelineStrip(SongEditorViewModel& model, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void scrubTo(double x);
    double playheadX() const;
    void playheadMoved();

    QPointer<SongEditorViewModel> model_;
    double paintedPlayheadX_ = 0;
};
