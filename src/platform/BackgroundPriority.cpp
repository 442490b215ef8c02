#include "platform/BackgroundPriority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace BackgroundPriority {

// On Linux the nice value belongs to each thread, and a new thread inherits its creator's.
bool lowerCurrentThread() {
    return setpriority(PRIO_PROCESS, id_t(gettid()), niceValue) == 0;
}

} // namespace BackgroundPriority
