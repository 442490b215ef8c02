#pragma once

#include <QPointer>
#include <QWidget>

class SongEditorViewModel;

// The column left of the timeline, 160 points wide: a blank band beside the ruler, the VIDEO
// row beside the strip, then a header per category in use and a row per effect with its name
// and event count. A click on a row expands or collapses its track; an expanded row tells how
// many events lie on it. Without events it says how to add one. It scrolls up and down with
// the tracks.
class TrackHeaderColumn : public QWidget {
    Q_OBJECT

public:
    static constexpr int columnWidth = 160;
    static constexpr double blankBandHeight = 28;
    static constexpr double videoRowHeight = 40;

    explicit TrackHeaderColumn(SongEditorViewModel& model, QWidget* parent = nullptr);

    // The tracks' vertical scroll position, in points.
    void setVerticalOffset(int offset);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    double rowsTop() const;
    void paintEmptyState(QPainter& painter) const;

    QPointer<SongEditorViewModel> model_;
    int verticalOffset_ = 0;
};
