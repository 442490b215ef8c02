#pragma once

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class SongEditorViewModel;

// The larger picture of the hovered time over the track area, with the time under it: shown
// while the pointer is over the picture strip and the hover frame has arrived, centred over the
// pointer and gliding after it (ease-out, 0.08 s). Pointer input passes through to the timeline.
class HoverThumbnailOverlay : public QWidget {
    Q_OBJECT

public:
    static constexpr int thumbWidth = 240;
    static constexpr int thumbHeight = 135;

    explicit HoverThumbnailOverlay(SongEditorViewModel& model, QWidget* parent = nullptr);

    // The hovered time as the label shows it.
    QString timeText() const;
    // Where the picture lies in the track area (the widget is larger by the shadow and label).
    QRect pictureGeometry() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showWhileHovering();
    void followPointer();

    QPointer<SongEditorViewModel> model_;
    QVariantAnimation glide_;
};
