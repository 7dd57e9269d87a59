#pragma once

#include "model/agents/agent_target.h"

#include <variant>

namespace quorvel {

// Where one send goes: a picked agent target, the usual agent, the clipboard, a choice made
// after the capture, or the save folder.
struct SendChoice {
    struct Agent {
        AgentTarget target;
        bool operator==(const Agent&) const = default;
    };
    struct Usual {
        bool operator==(const Usual&) const = default;
    };
    struct Clipboard {
        bool operator==(const Clipboard&) const = default;
    };
    struct Choose {
        bool operator==(const Choose&) const = default;
    };
    struct Folder {
        bool operator==(const Folder&) const = default;
    };
    using Value = std::variant<Usual, Agent, Clipboard, Choose, Folder>;

    Value value = Usual{};

    template <typename Case> bool is() const { return std::holds_alternative<Case>(value); }
    bool operator==(const SendChoice&) const = default;
};

} // namespace quorvel
