/*
 * Lists an input's channel choices and maps a chosen index back to a channel. Both functions rely
 * on the same order (pairs, odd last channel, single channels), so a change to one needs the other
 * changed too.
 */
#include "audio/AudioChannelChoice.h"

#include <algorithm>

QStringList AudioChannelChoice::labels(int channelCount) {
    if (channelCount <= 0)
        return {};
    if (channelCount == 1)
        return {QStringLiteral("1 (Mono)")};
    QStringList labels;
    // With 5 channels the list is 1-2, 3-4, then "5 (Mono)", then Ch 1 to Ch 5: eight entries.
    for (int first = 1; first + 1 <= channelCount; first += 2)
        labels << QStringLiteral("%1-%2 (Stereo)").arg(first).arg(first + 1);
    if (channelCount % 2 == 1)
        labels << QStringLiteral("%1 (Mono)").arg(channelCount);
    if (channelCount > 2)
        for (int channel = 1; channel <= channelCount; ++channel)
            labels << QStringLiteral("Ch %1 (Mono)").arg(channel);
    return labels;
}

int AudioChannelChoice::offsetForIndex(int index, int channelCount, int streamChannels) {
    // Stays at 0 even for a stream without channels.
    const int last = std::max(streamChannels - 1, 0);
    const int pairs = channelCount / 2;
    const bool isOdd = channelCount % 2 == 1;
    if (channelCount < 3)
        return 0;
    if (index < pairs)
        return std::min(last, 2 * index);
    if (isOdd && index == pairs)
        return std::min(last, channelCount - 1);
    // Skips the pairs and the odd entry: with 5 channels, index 3 is "Ch 1" and gives 3 - 2 - 1 =
    // 0.
    return std::min(last, index - pairs - (isOdd ? 1 : 0));
}
