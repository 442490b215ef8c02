#pragma once

#include "song-editor/timeline/TrackExpansionAnimation.h"
#include "song-editor/timeline/TrackHeaderRows.h"

#include <QPointer>
#include <QWidget>

class AddEventMenu;
class QToolButton;
class SongEditorViewModel;

// The column left of the timeline, 160 points wide: a blank band beside the ruler, the VIDEO
// row beside the strip with the "Add effect event" menu, then a header per category in use and a
// row per effect with its name and event count. A click on a row expands or collapses its track
// (its height and details move over 0.2 s, with the tracks beside it); an expanded row tells how
// many events lie on it and has an "Add Event" button that adds one of its effect at the
// playhead. Without events it says how to add one. It scrolls up and down with the tracks.
class TrackHeaderColumn : public QWidget {
    Q_OBJECT

public:
    static constexpr int columnWidth = 160;
    static constexpr double blankBandHeight = 28;
    static constexpr double videoRowHeight = 40;

    explicit TrackHeaderColumn(SongEditorViewModel& model, QWidget* parent = nullptr);

    // The tracks' vertical scroll position, in points.
    void setVerticalOffset(int offset);

    // The VIDEO row's menu button and its menu.
    QToolButton* addEffectEventButton() const { return addEffectEventButton_; }
    AddEventMenu* addEffectEventMenu() const { return addEffectEventMenu_; }
    // Where the expanded track's "Add Event" button lies; empty while the track is not expanded.
    QRectF addEventButtonRect(const QString& effectID) const;
    const TrackExpansionAnimation& expansion() const { return expansion_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double rowsTop() const;
    // The rows where they end up; the animation only draws them on the way.
    QList<TrackHeaderRows::Row> rows() const;
    double addEventLabelWidth() const;
    void paintVideoRow(QPainter& painter) const;
    void paintTrackRow(QPainter& painter, const TrackHeaderRows::Row& row) const;
    void paintEmptyState(QPainter& painter) const;

    QPointer<SongEditorViewModel> model_;
    TrackExpansionAnimation expansion_;
    QToolButton* addEffectEventButton_;
    AddEventMenu* addEffectEventMenu_;
    int verticalOffset_ = 0;
};
