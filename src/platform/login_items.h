#pragma once

#include <QString>

#include <optional>

namespace quorvel {

// Whether the application starts by itself when the user logs in. Changes are made at
// once and synchronously; a failure comes back as the system's own words.
class LoginItems {
public:
    virtual ~LoginItems() = default;

    // Read afresh on every call.
    virtual bool isEnabled() const = 0;
    // None on success, else why it failed.
    virtual std::optional<QString> registerItem() = 0;
    virtual std::optional<QString> unregisterItem() = 0;
};

} // namespace quorvel
