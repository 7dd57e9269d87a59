// A fuzz target for the update feed's reader. Built with clang's -fsanitize=fuzzer it
// fuzzes; otherwise `fuzz_corpus_main.cpp` runs it over the seed corpus as an ordinary test.
#include "services/updates/update_feed.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const bool loopback : {false, true}) {
        const auto result = quorvel::updateFeed::parse(bytes, {loopback});
        if (const auto* feed = std::get_if<quorvel::updateFeed::Parsed>(&result)) {
            for (const auto& item : feed->items) {
                // Everything a valid item holds must make a manifest and stay within bounds.
                if (item.build < 1 || item.length < 1 || item.length > quorvel::updateFeed::maximumArchiveBytes ||
                    item.sha256.size() != 32 || item.signature.size() != 64 ||
                    !quorvel::updateFeed::isAllowedAddress(item.url, {loopback}))
                    __builtin_trap();
                (void)quorvel::updateFeed::manifest(item);
            }
            (void)quorvel::updateFeed::newest(feed->items, 100);
        }
    }
    return 0;
}
