#pragma once

#include "triggers/MidiEffectLayer.h"

#include <QList>
#include <QWidget>

class ContinuousSlider;
class EffectManager;
class QLabel;
class QToolButton;

// One effect layer of a preset: the effect's name and ID, a remove button, and a strength
// slider per parameter of the effect. It reports each changed layer at once; a layer of an
// unknown effect shows its header only.
class EffectLayerRow : public QWidget {
    Q_OBJECT

public:
    EffectLayerRow(const MidiEffectLayer& layer, const EffectManager& effects,
                   QWidget* parent = nullptr);

    void showLayer(const MidiEffectLayer& layer);

    QLabel* nameLabel() const { return name_; }
    QLabel* idLabel() const { return id_; }
    QToolButton* deleteButton() const { return delete_; }
    // One slider and its percentage per parameter, in the effect's order.
    struct Line {
        QString parameterID;
        ContinuousSlider* slider;
        QLabel* percent;
    };
    const QList<Line>& lines() const { return lines_; }

Q_SIGNALS:
    void layerEdited(const MidiEffectLayer& layer);
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MidiEffectLayer layer_;
    QLabel* name_;
    QLabel* id_;
    QToolButton* delete_;
    QList<Line> lines_;
};
