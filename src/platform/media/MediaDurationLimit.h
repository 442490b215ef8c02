#pragma once

// The longest media the song editor reads for waveforms and thumbnails, in seconds (24 hours). A
// file that says it is longer is taken as damaged or hostile and not read: the work both do
// grows with the length the file claims.
inline constexpr double maximumAnalysedMediaDuration = 24.0 * 60 * 60;

// True for a length, in seconds, that the analysis may read: finite, above 0 and within the
// limit.
inline bool isAnalysableMediaDuration(double seconds) {
    return seconds > 0 && seconds <= maximumAnalysedMediaDuration;
}
