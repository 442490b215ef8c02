#pragma once

#include <QFrame>
#include <QList>

class AudioMappingRow;
class AudioReactiveEngine;
class EffectManager;
class LevelMeter;
class QLabel;
class QMenu;
class QPushButton;
class QVBoxLayout;
class StageCallout;
class SymbolView;

// The performer's control of the live audio: start and stop with the capture's status, the
// meters of the four bands, and the audio mappings with a menu that adds one for any effect
// parameter. It keeps nothing of its own: it shows the engine anew on each of its signals.
// Shown as a popup from the main toolbar.
class AudioReactivePanel : public QFrame {
    Q_OBJECT

public:
    static constexpr QSize panelSize{400, 520};

    AudioReactivePanel(AudioReactiveEngine& engine, EffectManager& effects,
                       QWidget* parent = nullptr);

    // Opens the panel as a popup under the widget (the main toolbar's button).
    static void showBelow(AudioReactiveEngine& engine, EffectManager& effects, QWidget* anchor);

    QString statusText() const;
    // The warning under the header after a start that did not capture; empty while none shows.
    QString failureText() const;
    QPushButton& startStopButton() const { return *startStop_; }
    const QList<LevelMeter*>& meters() const { return meters_; }
    // The "Add Mapping" menu, filled afresh each time it opens.
    QMenu& addMappingMenu() const { return *addMenu_; }
    QList<AudioMappingRow*> rows() const { return rows_; }
    bool showsEmptyNote() const;

private:
    QWidget* buildHeader();
    QWidget* buildBands();
    QWidget* buildMappingsHeading();
    void fillAddMappingMenu();
    void startOrStop();
    void showState();
    void showLevels();
    void showMappings();

    AudioReactiveEngine& engine_;
    EffectManager& effects_;
    SymbolView* symbol_;
    QLabel* status_;
    QPushButton* startStop_;
    StageCallout* failure_;
    QList<LevelMeter*> meters_;
    QMenu* addMenu_;
    QWidget* emptyNote_;
    QVBoxLayout* rowsLayout_;
    QList<AudioMappingRow*> rows_;
};
