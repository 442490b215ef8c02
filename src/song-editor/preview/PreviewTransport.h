#pragma once

#include "platform/media/AudioSink.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class ChoreographyDocument;
class EditorPreview;
class EffectManager;
class GeneratorSources;
class MediaAnalysis;
class TextureSource;
class UserDefaults;
struct Song;

// The transport of the song editor's private preview: the playhead, playing and pausing on a
// 1/30 s clock that loops over the song, seeking, and the preview's volume (kept in the settings
// store under "editorPreviewVolume"). While it plays, every edit of the choreography plays from
// the next step on; a paused preview shows the choreography's state wherever it is sought to.
class PreviewTransport : public QObject {
    Q_OBJECT

public:
    static constexpr double defaultPreviewVolume = 0.7;
    static const QString previewVolumeKey; // "editorPreviewVolume"

    // What the preview is made with besides the song.
    struct Platform {
        UserDefaults& store;
        // The player's sound output (none: the real one).
        AudioSinkFactory audioSinks;
        // Makes a generator song's picture.
        const GeneratorSources& generators;
    };

    // The preview of the song, over the document's choreography and the media's length.
    PreviewTransport(const Song& song, const ChoreographyDocument& document,
                     const MediaAnalysis& media, Platform platform, QObject* parent = nullptr);
    ~PreviewTransport() override;

    double playheadPosition() const { return playheadPosition_; }
    // The views keep it within 0…songDuration and call seek() after.
    void setPlayheadPosition(double seconds);
    bool isPlaying() const { return isPlaying_; }
    void startPreview();
    void stopPreview();
    // One step of the preview clock (1/30 s).
    void previewTick();
    // Moves the player; a paused preview shows the choreography at the time at once. The
    // playhead is the caller's to set.
    void seek(double seconds);
    // 0…1.
    double previewVolume() const { return previewVolume_; }
    void setPreviewVolume(double volume);

    // The preview's picture, drawn through previewEffectManager(); null without one.
    std::shared_ptr<TextureSource> previewTextureSource() const;
    std::shared_ptr<EffectManager> previewEffectManager() const;
    EditorPreview& preview() const { return *preview_; }

    // The choreography was edited: a playing preview plays the new state from the next step.
    void followEdit();
    // Stops the preview and lets go of the player, the picture and the file access for good.
    void release();

Q_SIGNALS:
    void playheadPositionChanged();
    void isPlayingChanged();
    void previewVolumeChanged();
    void previewTextureSourceChanged();

private:
    void setIsPlaying(bool isPlaying);
    void applyPreviewVolume();
    void restoreStoredVolume();
    void awaitShader(const Song& song, const GeneratorSources& generators);

    const ChoreographyDocument& document_;
    const MediaAnalysis& media_;
    UserDefaults& store_;
    std::unique_ptr<EditorPreview> preview_;
    QTimer previewTimer_;
    double playheadPosition_ = 0;
    bool isPlaying_ = false;
    double previewVolume_ = defaultPreviewVolume;
    bool isReleased_ = false;
    QMetaObject::Connection shaderWait_;
};
