#pragma once

#include "audio/WaveformSample.h"

#include <QList>
#include <QRectF>

#include <vector>

// Where the waveform's bars lie in a band `width` × `height`: one bar per bucket side by side,
// each reaching from the bucket's lowest to its highest sample around the band's centre line
// (full scale fills the band). A bar is never thinner or lower than half a point, so silence
// still shows as a thin line of bars.
namespace WaveformBars {

// What a paint of fromX…toX draws, left to right: the bars that reach into it, except where
// buckets lie closer than a point apart. There the buckets that start in one point-wide column
// become one bar, a point wide, from their lowest to their highest sample, so a paint costs at
// most a bar per point whatever the number of buckets.
QList<QRectF> bars(const std::vector<WaveformSample>& samples, double width, double height,
                   double fromX, double toX);

// The centre line's height in the band.
inline double centreY(double height) {
    return height * 0.5;
}

} // namespace WaveformBars
