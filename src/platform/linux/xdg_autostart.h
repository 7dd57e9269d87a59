#pragma once

#include "platform/login_items.h"

#include <QString>

namespace quorvel {

// Opening at login as the desktops do it: a desktop entry in the user's autostart folder
// ("autostart" under the XDG configuration folder) that runs the program. Quorvel starts
// into the tray, so the entry opens no window.
class XdgAutostart final : public LoginItems {
public:
    // `configFolder`: the XDG configuration folder ($XDG_CONFIG_HOME, else ~/.config).
    XdgAutostart(QString configFolder, QString program);

    // This user's configuration folder and this process's program.
    static XdgAutostart forThisProcess();

    QString entryPath() const;

    bool isEnabled() const override;
    std::optional<QString> registerItem() override;
    std::optional<QString> unregisterItem() override;

private:
    QString configFolder;
    QString program;
};

// The "Exec=" value that runs `program` with no arguments, quoted as the desktop-entry
// format asks when the path holds a blank or a reserved character.
QString autostartExecLine(const QString& program);

} // namespace quorvel
