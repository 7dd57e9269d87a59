#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace quorvel {

class LoginItems;

// The "Open Quorvel at login" switch: what it shows and what turning it does. It starts
// from the system's real state; a failed change shows the system's words and goes back
// to the real state, and the next change that works clears them.
class LoginSwitch final : public QObject {
    Q_OBJECT
public:
    explicit LoginSwitch(LoginItems& items, QObject* parent = nullptr);

    bool isOn() const { return on; }
    const std::optional<QString>& error() const { return lastError; }

    // The user turned the switch. Asking for what it already shows does nothing, so a
    // view putting the switch back after a failure never changes anything again.
    void turn(bool wanted);

Q_SIGNALS:
    void changed();

private:
    LoginItems& items;
    bool on;
    std::optional<QString> lastError;
};

} // namespace quorvel
