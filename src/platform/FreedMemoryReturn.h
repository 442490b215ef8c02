#pragma once

// Gives the memory that the allocator's arenas hold free back to the system.
//
// A decoder takes thousands of small blocks (packets, its threads' contexts, tables) on threads
// that come and go, among blocks of others that outlive it. Once it is closed, its blocks are
// free but lie between blocks still in use: glibc keeps such pages for itself, and only the free
// end of an arena is ever given back. Over a show's song switches they pile up in every arena,
// and the process's resident memory grows for as long as the show goes on. Called after each
// closed decoder, the free pages inside the arenas go back to the system too.
namespace FreedMemoryReturn {

// Walks every arena (each locked while it is walked, briefly): call it on a thread that does not
// draw or decode.
void giveBack();

} // namespace FreedMemoryReturn
