// The Shortcuts page of the main window, made over the shell's services.

#include "app/application_shell.h"

#include "hub/shortcuts/shortcuts_tab.h"
#include "platform/platform.h"
#include "services/updates/update_build_settings.h"

#include <QDesktopServices>
#include <QUrl>

namespace quorvel {

namespace {

// The maker's page on links, on the site this build names (else the usual one).
QUrl linksGuideAddress()
{
    const QString site = updateBuildSettings().website;
    return QUrl((site.isEmpty() ? QStringLiteral("https://quorvel.app") : site) + QStringLiteral("/help-links.html"));
}

} // namespace

QWidget* ApplicationShell::makeShortcutsPage()
{
    Platform& platform = *ownPlatform;
    return new ShortcutsTab({*ownHotkeys, *ownPreferences, *recorder, platform.keyboardLayout(), platform.pasteboard(),
                             *hubDropdowns, platform.screens(),
                             [] { QDesktopServices::openUrl(linksGuideAddress()); }});
}

} // namespace quorvel
