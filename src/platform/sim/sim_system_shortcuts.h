#pragma once

#include "platform/system_shortcuts.h"

namespace quorvel::sim {

// The system shortcuts a test gives; none until it gives some.
class SimSystemShortcuts final : public SystemShortcuts {
public:
    std::optional<QList<SystemHotKey>> symbolicHotKeys() const override { return hotKeys; }

    void setHotKeys(QList<SystemHotKey> keys) { hotKeys = std::move(keys); }
    // As when the system does not answer.
    void setUnreadable() { hotKeys.reset(); }

private:
    std::optional<QList<SystemHotKey>> hotKeys = QList<SystemHotKey>();
};

} // namespace quorvel::sim
