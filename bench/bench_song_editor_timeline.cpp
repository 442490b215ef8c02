// The song editor's timeline drawn whole, as a window 1920 points wide shows it: the ruler, the
// strip and the track area with its grid and 1000 event blocks spread over ten tracks of a
// 60-second song, zoomed to fit. The time per frame is the widget paint on the CPU rasteriser
// (the goal is under 8 ms). A second case draws it scrolled in at the highest zoom, where only a
// few blocks and ticks are in view.
#include "editor/SongEditorViewModel.h"
#include "editor/TimelineCanvasView.h"
#include "playback/Song.h"
#include "render/EffectManager.h"
#include "support/ChoreographyBuilders.h"
#include "support/TemporaryDefaults.h"

#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

constexpr int eventCount = 1000;
constexpr double songSeconds = 60;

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
    song.generatorType = GeneratorType::plasma;
    song.choreography = ChoreographyBuilders::choreography(events);
    return song;
}

void paintTimeline(benchmark::State& state, bool zoomedIn) {
    TemporaryDefaults defaults;
    EffectManager effects(defaults.store);
    SongEditorViewModel model(
        songWithEvents(), SongEditorViewModel::Context{nullptr, &effects, {}, &defaults.store, {}},
        true);
    TimelineCanvasView canvas(model);
    canvas.resize(1920, 700);
    canvas.show();
    const double visibleWidth = canvas.scrollArea()->viewport()->width();
    model.setZoomLevel(zoomedIn ? 400 : visibleWidth / songSeconds);
    if (zoomedIn)
        canvas.scrollArea()->horizontalScrollBar()->setValue(30 * 400);
    QImage frame(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::black);
        canvas.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}

void BM_TimelineWholeSongThousandEvents(benchmark::State& state) {
    paintTimeline(state, false);
}
BENCHMARK(BM_TimelineWholeSongThousandEvents)->Unit(benchmark::kMillisecond);

void BM_TimelineZoomedInThousandEvents(benchmark::State& state) {
    paintTimeline(state, true);
}
BENCHMARK(BM_TimelineZoomedInThousandEvents)->Unit(benchmark::kMillisecond);

} // namespace
