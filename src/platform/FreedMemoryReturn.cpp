#include "platform/FreedMemoryReturn.h"

#include <malloc.h>

namespace FreedMemoryReturn {

// A padding of 0 keeps nothing in reserve at the end of the main heap either.
void giveBack() {
    malloc_trim(0);
}

} // namespace FreedMemoryReturn
