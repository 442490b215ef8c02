#pragma once

#include "audio-reactive-ui/AudioParameterChoice.h"
#include "audio/AudioMapping.h"

#include <QFrame>

#include <memory>

class AudioMappings;
class EffectManager;
class VideoEffect;
class QButtonGroup;
class QLabel;
class QSlider;
class QToolButton;

// One audio mapping in the audio-reactive panel: the parameter's name, the band it follows, its
// remove button, and sliders for its sensitivity (0.1…3.0) and smoothing (0…0.95). Every change
// is written to the engine's list at once. While the parameter's effect is switched off, a note
// says so: the mapping then moves nothing on screen.
class AudioMappingRow : public QFrame {
    Q_OBJECT

public:
    static constexpr int sliderSteps = 1000;

    AudioMappingRow(const AudioMapping& mapping, const QList<AudioParameterChoice>& choices,
                    AudioMappings& mappings, const EffectManager& effects,
                    QWidget* parent = nullptr);

    const QUuid& mappingID() const { return mapping_.id; }
    QString name() const;
    QButtonGroup& bands() const { return *bands_; }
    QSlider& sensitivitySlider() const { return *sensitivity_; }
    QSlider& smoothingSlider() const { return *smoothing_; }
    QToolButton& removeButton() const { return *remove_; }
    // Whether the note that the effect is off shows.
    bool showsEffectOff() const;

private:
    void write();
    void showValues();
    void showBand();
    void showEffectState();
    QWidget* sliderColumn(const QString& caption, QSlider* slider, QLabel* value);

    AudioMapping mapping_;
    AudioMappings& mappings_;
    QLabel* name_;
    // The mapped parameter's effect; none for a parameter no effect offers.
    std::shared_ptr<VideoEffect> effect_;
    QLabel* effectOff_;
    QButtonGroup* bands_;
    QToolButton* remove_;
    QSlider* sensitivity_;
    QLabel* sensitivityText_;
    QSlider* smoothing_;
    QLabel* smoothingText_;
};
