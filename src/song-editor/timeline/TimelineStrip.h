#pragma once

#include <QPointer>
#include <QWidget>

class SongEditorViewModel;

// The band under the ruler where the song's pictures lie, faint (one every two seconds at the
// timeline's zoom, "Loading video preview…" while the first are made). Pressing or dragging on it
// scrubs: the playhead goes to the time under the pointer (within the song) and the preview seeks
// there. Hovering asks for the larger picture of the time under the pointer. It shows the
// playhead's handle, and the part of the timeline the canvas has scrolled to.
class TimelineStrip : public QWidget {
    Q_OBJECT

public:
    static constexpr int stripHeight = 40;

    explicit TimelineStrip(SongEditorViewModel& model, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void paintThumbnails(QPainter& painter);
    void scrubTo(double x);
    void hoverAt(double x);
    double playheadX() const;
    void playheadMoved();

    QPointer<SongEditorViewModel> model_;
    double paintedPlayheadX_ = 0;
};
