#pragma once

#include <QMenu>
#include <QPointer>

class SongEditorViewModel;

// The menu that adds events at the playhead: a PRESETS section with the MIDI effect presets
// (when there are any), each adding one event per layer, then one section per effect category
// with its effects in the category's order, each adding one event of that effect.
class AddEventMenu : public QMenu {
    Q_OBJECT

public:
    explicit AddEventMenu(SongEditorViewModel& model, QWidget* parent = nullptr);

private:
    QPointer<SongEditorViewModel> model_;
};
