#pragma once

#include "platform/color_scheme.h"
#include "review/stack/stack_chips.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;

namespace quorvel {

class HotkeyCenter;
class KeyHint;
class KeyboardLayout;
class Preferences;
class StackModel;
class TipCenter;

// What waits on the stack: a title with the count, chips of the newest six items, and the
// ways out: send all, clear, or hide while the items keep waiting. It draws no card of its
// own (its host puts it in the panel's chrome) and follows the model and the shortcuts.
class StackView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int contentWidth = 360;

    struct Fields {
        StackModel& model;
        std::function<void()> onSend;
        std::function<void()> onClear;
        std::function<void()> onHide;
    };

    struct Services {
        const HotkeyCenter& center;
        const KeyboardLayout& layout;
        const Preferences& preferences;
        TipCenter& tips;
        ColorScheme scheme;
        StackChipSources chips;
    };

    StackView(Fields fields, Services services, QWidget* parent = nullptr);

    QString countText() const;
    QString shortcutText() const;
    const QList<StackChip>& chips() const { return shownChips; }
    std::optional<QString> overflowText() const;
    QAbstractButton* sendButton() const { return send; }
    QAbstractButton* clearButton() const { return clear; }

private:
    void rebuildChips();
    void rebuildFooter();

    Fields data;
    Services services;
    QList<StackChip> shownChips;
    QLabel* count = nullptr;
    QWidget* chipRow = nullptr;
    QWidget* footer = nullptr;
    QPointer<QAbstractButton> send;
    QPointer<QAbstractButton> clear;
};

} // namespace quorvel
