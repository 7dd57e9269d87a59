#include "services/usage_app_label.h"

#include <algorithm>

namespace quorvel {

namespace {

// Applications whose names may leave the machine, besides the agents.
const QStringList wellKnownBundleIDs = {
    // Terminals.
    QStringLiteral("com.apple.Terminal"),
    QStringLiteral("com.googlecode.iterm2"),
    QStringLiteral("dev.warp.Warp-Stable"),
    QStringLiteral("com.mitchellh.ghostty"),
    // Chat, mail, notes and work.
    QStringLiteral("com.tinyspeck.slackmacgap"),
    QStringLiteral("net.whatsapp.WhatsApp"),
    QStringLiteral("com.apple.MobileSMS"),
    QStringLiteral("ru.keepcoder.Telegram"),
    QStringLiteral("org.telegram.desktop"),
    QStringLiteral("org.whispersystems.signal-desktop"),
    QStringLiteral("com.hnc.Discord"),
    QStringLiteral("com.microsoft.teams2"),
    QStringLiteral("notion.id"),
    QStringLiteral("com.linear"),
    QStringLiteral("com.apple.Notes"),
    QStringLiteral("com.apple.mail"),
    QStringLiteral("com.readdle.SparkDesktop"),
    QStringLiteral("com.microsoft.Outlook"),
    QStringLiteral("com.superhuman.electron"),
    QStringLiteral("com.missiveapp.osx"),
    QStringLiteral("com.figma.Desktop"),
    QStringLiteral("md.obsidian"),
    QStringLiteral("com.todoist.mac.Todoist"),
    QStringLiteral("com.evernote.Evernote"),
    QStringLiteral("pro.writer.mac"),
    QStringLiteral("com.apple.freeform"),
    QStringLiteral("com.microsoft.Word"),
    QStringLiteral("com.apple.iWork.Pages"),
    QStringLiteral("com.microsoft.VSCode"),
    QStringLiteral("com.apple.TextEdit"),
};

} // namespace

std::optional<QString> usageAppLabel(const std::optional<QString>& name, const UsageLabelSources& registry)
{
    if (!name)
        return std::nullopt;
    const QString other = QStringLiteral("other");
    const QList<OfferedApp> offered = registry.offeredApps ? registry.offeredApps() : QList<OfferedApp>{};
    const auto match =
        std::find_if(offered.cbegin(), offered.cend(), [&](const OfferedApp& app) { return app.name == *name; });
    if (match == offered.cend())
        return other;
    const bool known = wellKnownBundleIDs.contains(match->bundleIdentifier) ||
        (registry.agentIDs && registry.agentIDs().contains(match->bundleIdentifier));
    return known ? *name : other;
}

} // namespace quorvel
