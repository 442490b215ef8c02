#pragma once

#include "song-editor/timeline/GridMode.h"

#include <QPointer>
#include <QWidget>

class QButtonGroup;
class QToolButton;
class SongEditorViewModel;

// The two-segment "Time" | "Beats" control of the song editor's toolbar that chooses how the
// ruler and grid count. Available only while the song has a tempo.
class GridModePicker : public QWidget {
    Q_OBJECT

public:
    static constexpr int pickerWidth = 100;

    explicit GridModePicker(SongEditorViewModel& model, QWidget* parent = nullptr);

    QToolButton* segment(GridMode mode) const;

private:
    void showMode();
    void showAvailability();

    QPointer<SongEditorViewModel> model_;
    QButtonGroup* segments_;
};
