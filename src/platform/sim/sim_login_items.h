#pragma once

#include "platform/login_items.h"

namespace quorvel::sim {

// Opening at login as a test sets it: a flag, and the error the next change fails with.
class SimLoginItems final : public LoginItems {
public:
    bool isEnabled() const override { return enabled; }
    std::optional<QString> registerItem() override { return change(true); }
    std::optional<QString> unregisterItem() override { return change(false); }

    // Scripting.
    void setEnabled(bool on) { enabled = on; }
    // Every change fails with this text until it is cleared.
    void setFailure(std::optional<QString> message) { failure = std::move(message); }
    int registrations = 0;
    int unregistrations = 0;

private:
    std::optional<QString> change(bool on)
    {
        ++(on ? registrations : unregistrations);
        if (failure)
            return failure;
        enabled = on;
        return std::nullopt;
    }

    bool enabled = false;
    std::optional<QString> failure;
};

} // namespace quorvel::sim
