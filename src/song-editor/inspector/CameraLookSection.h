#pragma once

#include "render/CameraPreset.h"

#include <QList>
#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;

// The camera looks the inspector offers for a camera event: "CAMERA LOOK" over a grid of two
// columns with a button per built-in preset and, when the user has presets of their own, "USER
// PRESETS" over a second grid of theirs. A button names its preset and reports it when pressed.
class CameraLookSection : public QWidget {
    Q_OBJECT

public:
    explicit CameraLookSection(QWidget* parent = nullptr);

    // Shows the user's presets in stored order; an empty list hides their title and grid.
    void setUserPresets(const QList<CameraPreset>& presets);
    const QList<CameraPreset>& userPresets() const { return userPresets_; }

    QLabel* userTitle() const { return userTitle_; }
    QGridLayout* builtInGrid() const { return builtInGrid_; }
    QGridLayout* userGrid() const { return userGrid_; }

Q_SIGNALS:
    void presetChosen(const CameraPreset& preset);

private:
    QGridLayout* makeGrid();
    void fill(QGridLayout* grid, const QList<CameraPreset>& presets);

    QGridLayout* builtInGrid_;
    QLabel* userTitle_;
    QGridLayout* userGrid_;
    QList<CameraPreset> userPresets_;
};
