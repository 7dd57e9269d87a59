#pragma once

#include "platform/hot_keys.h"

#include <QMap>
#include <QPair>
#include <QSet>

namespace quorvel::sim {

// The simulated desktop's hotkeys. A combination that another application holds, or that
// this application registered already, is refused; a test presses combinations.
class SimHotKeys final : public HotKeys {
    Q_OBJECT
public:
    using Combination = QPair<quint32, quint32>; // key code, modifiers

    using HotKeys::HotKeys;

    bool registerHotKey(HotKeyId id, quint32 keyCode, quint32 modifiers) override;
    void unregisterHotKey(HotKeyId id) override;

    // Scripting.
    void holdElsewhere(quint32 keyCode, quint32 modifiers);
    // True when the combination is registered here; its press then arrives as `pressed`.
    bool press(quint32 keyCode, quint32 modifiers);
    QMap<HotKeyId, Combination> registered() const { return registrations; }

private:
    QMap<HotKeyId, Combination> registrations;
    QSet<Combination> heldElsewhere;
};

} // namespace quorvel::sim
