#pragma once

namespace enzsplit {

// Opens /dev/null on any of descriptors 0, 1 and 2 that is closed, so that no file the program
// opens later takes one of their numbers: a closed standard input then reads as the end of
// input, and text for a closed standard output is swallowed. Call before anything else opens a
// descriptor. Returns which were closed: bit 1 << fd for each.
unsigned EnsureStandardDescriptors();

}  // namespace enzsplit
