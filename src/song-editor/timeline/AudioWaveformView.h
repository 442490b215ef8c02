#pragma once

#include <QPointer>
#include <QWidget>

class SongEditorViewModel;

// The song's sound under the timeline's picture strip: the waveform's buckets at the current
// zoom as bars over the song's length, scrolled sideways with the timeline. It is shown only while
// the waveform has buckets, so the band under the ruler grows from the strip alone to both.
class AudioWaveformView : public QWidget {
    Q_OBJECT

public:
    static constexpr int bandHeight = 32;

    explicit AudioWaveformView(SongEditorViewModel& model, QWidget* parent = nullptr);

    // The song's length in timeline points, within the timeline's content.
    double totalWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showWhileThereAreSamples();

    QPointer<SongEditorViewModel> model_;
};
