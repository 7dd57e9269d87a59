#pragma once

#include "model/payloads/handoff_failure.h"

#include <variant>

namespace quorvel {

// How one delivery ended. The receiving application's name travels beside it.
struct DeliveryOutcome {
    // The application was reached. `pasted` is false when no message box was found and
    // nothing was pressed; `sent` when Return was pressed after the paste.
    struct Pasted {
        bool sent = false;
        bool pasted = false;
        bool operator==(const Pasted&) const = default;
    };
    // Only put on the clipboard.
    struct Copied {
        bool operator==(const Copied&) const = default;
    };

    std::variant<Pasted, Copied, HandoffFailure> value;

    static DeliveryOutcome pasted(bool sent, bool pasted) { return {Pasted{sent, pasted}}; }
    static DeliveryOutcome copied() { return {Copied{}}; }
    static DeliveryOutcome failed(HandoffFailure failure) { return {std::move(failure)}; }

    bool operator==(const DeliveryOutcome&) const = default;
};

} // namespace quorvel
