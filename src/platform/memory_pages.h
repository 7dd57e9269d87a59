#pragma once

#include <cstddef>

namespace quorvel {

// How the pages of a new buffer will be used first.
enum class FirstUse { reading, writing };

// Maps every page of `memory` (`size` bytes) into this process now. Each page of a new
// buffer otherwise costs a fault on its first touch, which on some machines adds up to
// tens of milliseconds for a screen of pixels; the kernel maps them all in one call where
// it can, else each page is touched here, without changing what it holds.
void mapPagesNow(void* memory, std::size_t size, FirstUse use);

} // namespace quorvel
