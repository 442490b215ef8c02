#pragma once

#include <QMenu>
#include <QPointer>

class SongEditorViewModel;

// The menu that adds events at the playhead: a PRESETS section with the MIDI effect presets
// (when there are any), each adding one event per layer, then one section per effect category
// with its effects in the category's order, each adding one event of that effect. The track
// column's menu follows the camera with a "Camera Presets" submenu: the built-in camera looks,
// then (after a separator) the user's own, each adding a camera event of that look.
class AddEventMenu : public QMenu {
    Q_OBJECT

public:
    enum class CameraLooks { none, submenu };

    static constexpr const char* cameraPresetsTitle = "Camera Presets";

    AddEventMenu(SongEditorViewModel& model, CameraLooks cameraLooks, QWidget* parent = nullptr);

    // The "Camera Presets" submenu; null without one.
    QMenu* cameraPresetsMenu() const { return cameraPresetsMenu_; }

private:
    void addCameraPresetsMenu();
    // The looks as they are when the submenu opens: the user's may have changed since.
    void listCameraPresets();

    QPointer<SongEditorViewModel> model_;
    QMenu* cameraPresetsMenu_ = nullptr;
};
