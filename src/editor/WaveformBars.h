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

// The bars of `samples` in time order.
QList<QRectF> bars(const std::vector<WaveformSample>& samples, double width, double height);

// The centre line's height in the band.
inline double centreY(double height) {
    return height * 0.5;
}

} // namespace WaveformBars
