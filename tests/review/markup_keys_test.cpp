#include "review/markup/markup_keys.h"
#include "platform/key_codes.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

bool choosesTool(const MarkupKey::Effect& effect, Mark::Kind kind)
{
    const auto* chosen = std::get_if<MarkupKey::ChooseTool>(&effect);
    return chosen && chosen->kind == kind;
}

// A tool letter chooses its tool in whichever case Caps Lock types it; Shift, or a label
// being typed, leaves the letter to others.
TEST(MarkupKeysTest, toolLettersIgnoreCapsLockButNotShift)
{
    const struct {
        const char* what;
        const char* typed;
        quint64 flags;
        bool typingLabel;
        std::optional<Mark::Kind> tool; // none: the key is passed on
    } cases[] = {
        {"x", "x", 0, false, Mark::Kind::hide},
        {"x under Caps Lock", "X", keyFlag::capsLock, false, Mark::Kind::hide},
        {"b under Caps Lock", "B", keyFlag::capsLock, false, Mark::Kind::box},
        {"Shift+X", "X", keyFlag::shift, false, std::nullopt},
        {"Shift+X under Caps Lock", "x", keyFlag::shift | keyFlag::capsLock, false, std::nullopt},
        {"X under Caps Lock while a label is typed", "X", keyFlag::capsLock, true, std::nullopt},
        {"a letter that is no tool", "Q", keyFlag::capsLock, false, std::nullopt},
    };
    for (const auto& example : cases) {
        const MarkupKey::Effect effect =
            MarkupKey::effect(QString::fromLatin1(example.typed), std::nullopt, example.flags, example.typingLabel);
        if (example.tool)
            EXPECT_TRUE(choosesTool(effect, *example.tool)) << example.what;
        else
            EXPECT_TRUE(std::holds_alternative<MarkupKey::Pass>(effect)) << example.what;
    }
}

} // namespace
} // namespace quorvel
