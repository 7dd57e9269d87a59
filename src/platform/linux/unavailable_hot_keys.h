#pragma once

#include "platform/hot_keys.h"

namespace quorvel {

// System-wide key combinations are not built for this desktop yet: every registration is
// refused, so the shortcut pages show the shortcuts as not working.
class UnavailableHotKeys final : public HotKeys {
    Q_OBJECT
public:
    using HotKeys::HotKeys;

    bool registerHotKey(HotKeyId, quint32, quint32) override { return false; }
    void unregisterHotKey(HotKeyId) override {}
};

} // namespace quorvel
