#pragma once

#include <QStringList>

// The channel choices of an input with n channels, and the channel each one reads. The choices
// are the stereo pairs ("1-2 (Stereo)", …), then the odd last channel ("5 (Mono)"), then, with
// more than two channels, every channel on its own ("Ch 1 (Mono)", …). A pair is read through
// its first channel; an input of one or two channels is always read through its first.
class AudioChannelChoice {
public:
    static QStringList labels(int channelCount);
    // The zero-based channel that choice `index` reads, limited to the last of the
    // `streamChannels` channels that the capture delivers.
    static int offsetForIndex(int index, int channelCount, int streamChannels);
};
