#pragma once

namespace kestrune {

// Keeps the memory of freed page rasters in the process for the next page.
// By default the allocator hands a few megabytes back to the system after
// every page and the next page faults them in again, zeroed, page by page:
// that took a third of the time of a whole 1024 × 1024 page. Call it once at
// start-up of a program that makes pages one after another.
void KeepFreedPageMemory();

// Makes sure this thread's heap has room for what Qt allocates while it
// paints, which it does not check: a stroke's or a text's buffers that cannot
// be had end the process with SIGSEGV. The room is had and given back, and
// stays in the heap (KeepFreedPageMemory) for the painting that follows.
// Throws OutOfMemoryError where it cannot be had.
void KeepRoomToPaint();

// True where the process's memory is limited (its address space or data,
// as ulimit -v or -d does): there an allocation fails instead of the system
// finding the room, and the room KeepRoomToPaint made sure of is only this
// thread's while no other thread takes memory meanwhile.
bool MemoryLimited();

}  // namespace kestrune
