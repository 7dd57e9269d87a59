#pragma once

#include "platform/keyboard_layout.h"

#include <QHash>

namespace quorvel::sim {

// A US layout by default; a test can remap keys or clear it to a layout that types nothing.
class SimKeyboardLayout final : public KeyboardLayout {
public:
    SimKeyboardLayout();
    std::optional<QString> displayText(quint32 keyCode) const override;

    void setText(quint32 keyCode, const QString& text) { texts.insert(keyCode, text); }
    void clear() { texts.clear(); }

private:
    QHash<quint32, QString> texts;
};

} // namespace quorvel::sim
