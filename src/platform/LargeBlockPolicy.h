#pragma once

#include <cstddef>

// How the process's allocator keeps large blocks: each one of at least `threshold` bytes (a
// decoded picture's plane, a texture's storage in the software driver, a decoder's buffers) is
// mapped on its own and given back to the system when freed.
//
// Left to itself, glibc raises that threshold to the size of every large block freed, so that
// from then on pictures come from its per-thread arenas; a show opens decoders on new threads at
// every song switch, and their freed pictures stay behind in dozens of arenas as free memory the
// process keeps: its resident memory grows for as long as the show goes on. A fixed threshold
// keeps them apart, and the memory levels off.
namespace LargeBlockPolicy {

inline constexpr std::size_t threshold = 256 * 1024;

// Sets the fixed threshold. Call once, early; false when the allocator refused.
bool apply();

} // namespace LargeBlockPolicy
