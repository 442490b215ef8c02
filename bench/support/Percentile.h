#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The value below which the given fraction of the measurements lie (0.5: the median); 0 when
// there are none.
inline double percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::size_t(fraction * double(values.size() - 1))];
}
