#include "platform/memory_pages.h"

#include <gtest/gtest.h>

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <vector>

namespace quorvel::test {
namespace {

const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
constexpr std::size_t pages = 6;

// A fresh mapping of `pages` pages, none touched yet, and what undoes it.
struct FreshMapping {
    const char* kind;
    std::function<unsigned char*()> make;
    std::function<void(unsigned char*)> undo;
};

std::vector<FreshMapping> freshMappings()
{
    return {
        {"private memory",
         [] {
             void* memory = mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
             return memory == MAP_FAILED ? nullptr : static_cast<unsigned char*>(memory);
         },
         [](unsigned char* memory) { munmap(memory, pages * page); }},
        {"a shared memory segment, as the X server's pictures travel in",
         [] {
             const int id = shmget(IPC_PRIVATE, pages * page, IPC_CREAT | 0600);
             void* memory = id < 0 ? reinterpret_cast<void*>(-1) : shmat(id, nullptr, 0);
             if (id >= 0)
                 shmctl(id, IPC_RMID, nullptr);
             return memory == reinterpret_cast<void*>(-1) ? nullptr : static_cast<unsigned char*>(memory);
         },
         [](unsigned char* memory) { shmdt(memory); }},
    };
}

std::vector<bool> residentPages(unsigned char* memory)
{
    std::vector<unsigned char> states(pages);
    EXPECT_EQ(mincore(memory, pages * page, states.data()), 0);
    std::vector<bool> resident;
    for (unsigned char state : states)
        resident.push_back(state & 1);
    return resident;
}

// The buffer begins and ends inside pages: every page it touches is mapped, and no other.
TEST(MemoryPages, everyPageABufferSpansIsMappedAtOnceAndNoOther)
{
    for (const FreshMapping& mapping : freshMappings()) {
        for (const FirstUse use : {FirstUse::reading, FirstUse::writing}) {
            SCOPED_TRACE(std::string(mapping.kind) + (use == FirstUse::reading ? ", to read" : ", to write"));
            unsigned char* memory = mapping.make();
            ASSERT_NE(memory, nullptr);
            ASSERT_EQ(residentPages(memory), std::vector<bool>(pages, false)) << "a fresh mapping has no page yet";

            // From inside the second page to inside the fourth.
            mapPagesNow(memory + page + 100, 2 * page, use);

            EXPECT_EQ(residentPages(memory), (std::vector<bool>{false, true, true, true, false, false}));
            mapping.undo(memory);
        }
    }
}

TEST(MemoryPages, whatABufferHoldsIsKept)
{
    for (const FreshMapping& mapping : freshMappings()) {
        SCOPED_TRACE(mapping.kind);
        unsigned char* memory = mapping.make();
        ASSERT_NE(memory, nullptr);
        // Written on some pages only; the others are still to be made.
        std::memset(memory, 0x5a, page / 2);
        std::memset(memory + 3 * page + 7, 0xa5, 100);

        mapPagesNow(memory, pages * page, FirstUse::writing);

        for (std::size_t offset = 0; offset < pages * page; ++offset) {
            const bool first = offset < page / 2;
            const bool second = offset >= 3 * page + 7 && offset < 3 * page + 107;
            ASSERT_EQ(memory[offset], first ? 0x5a : second ? 0xa5 : 0) << "at byte " << offset;
        }
        mapping.undo(memory);
    }
}

} // namespace
} // namespace quorvel::test
