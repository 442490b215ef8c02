/*
 * Holds the one set of counters, constructed on the first call, thread-safely.
 */
#include "render/RenderStats.h"

RenderStats& RenderStats::shared() {
    static RenderStats stats;
    return stats;
}
