#include "platform/LargeBlockPolicy.h"

#include <malloc.h>

namespace LargeBlockPolicy {

// Setting the threshold also turns off glibc's raising of it.
bool apply() {
    return mallopt(M_MMAP_THRESHOLD, int(threshold)) == 1;
}

} // namespace LargeBlockPolicy
