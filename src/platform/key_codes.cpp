#include "key_codes.h"

#include <QKeyEvent>

namespace quorvel {

std::optional<quint16> keyCodeOf(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
        return keyCode::returnKey;
    case Qt::Key_Enter:
        return event.modifiers().testFlag(Qt::KeypadModifier) ? keyCode::keypadEnter : keyCode::returnKey;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return keyCode::tab;
    case Qt::Key_Space:
        return keyCode::space;
    case Qt::Key_Backspace:
        return keyCode::deleteKey;
    case Qt::Key_Escape:
        return keyCode::escape;
    case Qt::Key_Home:
        return keyCode::home;
    case Qt::Key_PageUp:
        return keyCode::pageUp;
    case Qt::Key_Delete:
        return keyCode::forwardDelete;
    case Qt::Key_End:
        return keyCode::end;
    case Qt::Key_PageDown:
        return keyCode::pageDown;
    case Qt::Key_Left:
        return keyCode::leftArrow;
    case Qt::Key_Right:
        return keyCode::rightArrow;
    case Qt::Key_Down:
        return keyCode::downArrow;
    case Qt::Key_Up:
        return keyCode::upArrow;
    default:
        return std::nullopt;
    }
}

bool holdsCommandOrControl(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ControlModifier | Qt::MetaModifier);
}

} // namespace quorvel
