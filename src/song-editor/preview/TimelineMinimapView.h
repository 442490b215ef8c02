#pragma once

#include <QPointer>
#include <QWidget>

class SongEditorViewModel;

// The overview of the song under the editor's preview: every event as a small bar in its
// effect's row, a box over what the timeline canvas shows and the playhead, on a dark rounded
// strip. Pressing or dragging in it moves the playhead (and the preview) to the time under the
// pointer; it never scrolls the timeline itself.
class TimelineMinimapView : public QWidget {
    Q_OBJECT

public:
    static constexpr int stripHeight = 48;
    static constexpr int sideInset = 4;

    explicit TimelineMinimapView(SongEditorViewModel& model, QWidget* parent = nullptr);

    // The strip inside the side insets, where the overview is drawn and pressed.
    QRectF strip() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void scrubTo(double x);

    QPointer<SongEditorViewModel> model_;
    // The canvas's scroll position as last heard.
    double currentScrollOffset_ = 0;
};
