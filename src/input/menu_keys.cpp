#include "input/menu_keys.h"

#include "model/settings/raw_value.h"
#include "platform/defaults.h"
#include "platform/key_codes.h"
#include "platform/qt_key_events.h"

#include <QKeyEvent>
#include <QMenu>

namespace quorvel {

quint32 carbonModifiers(quint64 flags)
{
    quint32 mask = 0;
    if (flags & keyFlag::control)
        mask |= 0x1000;
    if (flags & keyFlag::option)
        mask |= 0x800;
    if (flags & keyFlag::shift)
        mask |= 0x200;
    if (flags & keyFlag::command)
        mask |= 0x100;
    return mask;
}

bool keepsMenuOpen(AppAction action, const Defaults& defaults)
{
    if (action == AppAction::repeatLast) {
        const std::optional<QString> last = defaults.text(QStringLiteral("lastAction"));
        const std::optional<AppAction> repeated = last ? fromRawValue<AppAction>(*last) : std::nullopt;
        action = repeated.value_or(AppAction::screenshot);
        if (action == AppAction::repeatLast)
            return false;
    }
    switch (action) {
    case AppAction::screenshot:
    case AppAction::screenshotToClipboard:
    case AppAction::screenshotMarkup:
    case AppAction::textFromArea:
    case AppAction::window:
    case AppAction::palette:
        return true;
    default:
        return false;
    }
}

MenuKeyTap::MenuKeyTap(QMenu* menu, std::function<bool(const MenuKey&)> handler)
    : menu(menu)
    , handler(std::move(handler))
{
    menu->installEventFilter(this);
}

MenuKeyTap::~MenuKeyTap()
{
    if (menu)
        menu->removeEventFilter(this);
}

bool MenuKeyTap::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != menu || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<KeyPress> press = keyPressOf(*key);
    if (!press)
        return false;
    return handler(MenuKey{press->keyCode, press->flags, key->isAutoRepeat()});
}

} // namespace quorvel
