// The song editor's timeline drawn whole, as a window 1920 points wide shows it: the ruler, the
// strip, a waveform of 100,000 buckets and the track area with its grid and 1000 event blocks
// spread over ten tracks of a 60-second song, zoomed to fit. The time per frame is the widget
// paint on the CPU rasteriser (the goal is under 8 ms). Further cases draw it scrolled in at the
// highest zoom, where only a few blocks and ticks are in view, draw it scrolled by one point
// each frame, draw it with another event selected each frame (the stretch behind the blocks that
// lose and gain the selection is drawn anew), draw it with every track expanded (each block
// shows its curve), and draw the minimap of the same 1000 events.
//
// Run with --benchmark_repetitions=5 for medians; the clip is made once per run.
#include "audio/WaveformProvider.h"
#include "playback/Song.h"
#include "render/EffectManager.h"
#include "song-editor/model/SongEditorViewModel.h"
#include "song-editor/model/ThumbnailStripProvider.h"
#include "song-editor/preview/TimelineMinimapView.h"
#include "song-editor/timeline/TimelineCanvasView.h"
#include "support/BenchClip.h"
#include "support/ChoreographyBuilders.h"
#include "support/TemporaryDefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

constexpr int eventCount = 1000;
constexpr double songSeconds = 60;
constexpr qint64 waveformBuckets = 100'000;

// A 60-second clip with a tone, made once per run.
QString clipWithSound() {
    return benchClip("timeline", "color=c=black:size=64x36:rate=10",
                     "sine=frequency=220:sample_rate=44100", int(songSeconds));
}

Song songWithEvents() {
    const QStringList effects{"invert", "hueShift",  "colorWash", "rgbSplit", "zoom",
                              "mirror", "scanLines", "glitch",    "strobe",   "particles"};
    QList<ChoreographyEvent> events;
    for (int i = 0; i < eventCount; ++i) {
        ChoreographyEvent event = ChoreographyBuilders::event(
            effects[i % effects.size()], songSeconds * i / eventCount, 0.5, {});
        event.parameterCurves.append({"amount", {{0, 0}, {0.5, 1}, {1, 0.2f}}});
        events.append(event);
    }
    Song song;
    song.name = QStringLiteral("Benchmark Song");
    song.url = QUrl::fromLocalFile(clipWithSound());
    song.choreography = ChoreographyBuilders::choreography(events);
    return song;
}

// The editor's model on the song, with its sound read and cut into 100,000 buckets.
struct OpenSong {
    TemporaryDefaults defaults;
    EffectManager effects{defaults.store};
    SongEditorViewModel model{
        songWithEvents(), SongEditorViewModel::Context{nullptr, &effects, {}, &defaults.store, {}},
        true};

    OpenSong() {
        QElapsedTimer waited;
        waited.start();
        // The sound, the pictures and the tempo are read in the background: they are awaited,
        // so that no reading shares the machine with the frames measured.
        const auto reading = [this] {
            return !model.media().waveformProvider().rawSamples() ||
                   model.media().isDetectingBPM() || model.media().thumbnailProvider().isLoading();
        };
        while (reading() && waited.elapsed() < 60'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    // After every zoom request has settled, so the buckets stay as many as asked.
    void useWaveformBuckets() {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        model.media().waveformProvider().downsample(waveformBuckets);
    }
};

enum class Frames { unchanged, scrolling, reselecting };

// Every track's row open, each block showing its curve, once the rows have finished growing.
void expandEveryTrack(SongEditorViewModel& model) {
    QStringList effectIDs;
    for (const TrackGroup& group : model.tracks().activeTrackLayout())
        effectIDs += group.effectIDs;
    for (const QString& effectID : effectIDs)
        model.tracks().toggleTrackExpanded(effectID);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void paintTimeline(benchmark::State& state, bool zoomedIn, Frames frames,
                   bool expandsTracks = false) {
    OpenSong song;
    SongEditorViewModel& model = song.model;
    TimelineCanvasView canvas(model);
    canvas.resize(1920, 700);
    canvas.show();
    const double visibleWidth = canvas.scrollArea()->viewport()->width();
    model.viewport().setZoomLevel(
        zoomedIn || frames == Frames::scrolling ? 400 : visibleWidth / songSeconds);
    QScrollBar* scrollBar = canvas.scrollArea()->horizontalScrollBar();
    if (zoomedIn)
        scrollBar->setValue(30 * 400);
    song.useWaveformBuckets();
    if (expandsTracks)
        expandEveryTrack(model);
    QImage frame(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    int offset = 0;
    for (auto _ : state) {
        if (frames == Frames::scrolling)
            scrollBar->setValue(++offset);
        if (frames == Frames::reselecting)
            model.selection().setSelectedEventID(
                model.document().choreography().events[++offset % 2].id);
        frame.fill(Qt::black);
        canvas.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["buckets"] = double(model.media().waveformProvider().samples().size());
    state.counters["events"] = double(model.document().choreography().events.size());
}

void BM_TimelineWholeSongThousandEvents(benchmark::State& state) {
    paintTimeline(state, false, Frames::unchanged);
}
BENCHMARK(BM_TimelineWholeSongThousandEvents)->Unit(benchmark::kMillisecond);

void BM_TimelineZoomedInThousandEvents(benchmark::State& state) {
    paintTimeline(state, true, Frames::unchanged);
}
BENCHMARK(BM_TimelineZoomedInThousandEvents)->Unit(benchmark::kMillisecond);

void BM_TimelineScrollingThousandEvents(benchmark::State& state) {
    paintTimeline(state, false, Frames::scrolling);
}
BENCHMARK(BM_TimelineScrollingThousandEvents)->Unit(benchmark::kMillisecond);

// Every frame selects another event: the grid and blocks behind the two blocks concerned are
// drawn anew.
void BM_TimelineReselectingThousandEvents(benchmark::State& state) {
    paintTimeline(state, false, Frames::reselecting);
}
BENCHMARK(BM_TimelineReselectingThousandEvents)->Unit(benchmark::kMillisecond);

// Every track expanded: each block fills under its first curve and dots its keyframes.
void BM_TimelineExpandedTracksThousandEvents(benchmark::State& state) {
    paintTimeline(state, false, Frames::unchanged, true);
}
BENCHMARK(BM_TimelineExpandedTracksThousandEvents)->Unit(benchmark::kMillisecond);

void BM_MinimapThousandEvents(benchmark::State& state) {
    OpenSong song;
    TimelineMinimapView minimap(song.model);
    minimap.resize(280, TimelineMinimapView::stripHeight);
    minimap.show();
    QImage frame(minimap.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::black);
        minimap.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_MinimapThousandEvents)->Unit(benchmark::kMicrosecond);

} // namespace
