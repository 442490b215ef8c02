#pragma once

#include <QGroupBox>

class AudioReactiveEngine;
class FileDialogs;
class QAbstractButton;
class QComboBox;
class QLabel;
class QMenu;
class QSlider;
class QToolButton;
class SymbolLabel;

// "Audio Input (Audio Reactive)": the input the live analysis listens to, its channel when it
// offers more than one choice, the noise gate, and the mappings kept in a file of their own
// (export, import replacing or merging, clear). Everything shown is the engine's; the card keeps
// nothing.
class AudioInputSection : public QGroupBox {
    Q_OBJECT

public:
    AudioInputSection(AudioReactiveEngine& engine, FileDialogs& dialogs, QWidget* parent = nullptr);

    QComboBox* inputPicker() const { return inputs_; }
    // The channel picker's row, hidden when there is no channel to pick.
    QWidget* channelRow() const { return channelRow_; }
    QComboBox* channelPicker() const { return channels_; }
    QSlider* noiseGateSlider() const { return gate_; }
    QLabel* noiseGateText() const { return gateText_; }
    QAbstractButton* refreshButton() const { return refresh_; }
    SymbolLabel* activeLabel() const { return active_; }
    QToolButton* mappingsButton() const { return mappingsButton_; }
    QMenu* mappingsMenu() const { return mappingsMenu_; }

private:
    void makeMappingsMenu(FileDialogs& dialogs);
    void showInputs();
    void showChannels();
    void showNoiseGate();

    AudioReactiveEngine& engine_;
    QComboBox* inputs_;
    QWidget* channelRow_;
    QComboBox* channels_;
    QSlider* gate_;
    QLabel* gateText_;
    QAbstractButton* refresh_;
    SymbolLabel* active_;
    QToolButton* mappingsButton_;
    QMenu* mappingsMenu_;
};
