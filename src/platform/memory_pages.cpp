#include "platform/memory_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace quorvel {

namespace {

// Older kernels and headers lack these (Linux 5.14).
constexpr int populateRead = 22;
constexpr int populateWrite = 23;

} // namespace

void mapPagesNow(void* memory, std::size_t size, FirstUse use)
{
    if (!memory || size == 0)
        return;
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    // madvise takes whole pages: the ones the buffer begins and ends in count.
    const std::uintptr_t first = start / page * page;
    const std::uintptr_t end = (start + size + page - 1) / page * page;
    if (madvise(reinterpret_cast<void*>(first), end - first, use == FirstUse::writing ? populateWrite : populateRead) ==
        0)
        return;
    auto* bytes = static_cast<volatile unsigned char*>(memory);
    for (std::size_t offset = 0; offset < size; offset += page) {
        if (use == FirstUse::writing)
            bytes[offset] = bytes[offset];
        else
            (void)bytes[offset];
    }
    (void)bytes[size - 1];
}

} // namespace quorvel
