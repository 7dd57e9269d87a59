#pragma once

#include "model/app_action.h"

#include <QObject>
#include <QPointer>

#include <functional>

#include <QMenu>

namespace quorvel {

class Defaults;

// A key pressed while the tray menu is open.
struct MenuKey {
    quint32 keyCode = 0;
    quint64 flags = 0; // keyFlag bits
    bool isRepeat = false;
};

// The stored modifier mask of key-event flags: only Command, Shift, Option and Control.
quint32 carbonModifiers(quint64 flags);

// Whether the action runs while the tray menu stays open. The repeat action answers for
// the action it repeats ("lastAction"), the screenshot when none is known.
bool keepsMenuOpen(AppAction action, const Defaults& defaults);

// Our tray menu holds the keyboard while it is open, so its key presses are watched on
// the menu itself: each press (and repeat) goes to `handler`, which answers whether the
// menu must not see it.
class MenuKeyTap : public QObject {
public:
    MenuKeyTap(QMenu* menu, std::function<bool(const MenuKey&)> handler);
    ~MenuKeyTap() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Compared with what the filter sees, which may be a menu being destroyed.
    QPointer<QObject> menu;
    std::function<bool(const MenuKey&)> handler;
};

} // namespace quorvel
