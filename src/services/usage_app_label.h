#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace quorvel {

// An application as the agent registry offers it for sending.
struct OfferedApp {
    QString name; // display name
    QString bundleIdentifier;
};

// What the labels need of the agent registry.
struct UsageLabelSources {
    // Every agent's bundle identifier: the built-in, the discovered and the user's own.
    std::function<QStringList()> agentIDs;
    // The sendable agents that run or are installed, then the other open applications.
    std::function<QList<OfferedApp>()> offeredApps;
};

// The label under which usage notes name an application, given its display name: the
// name itself when the first offered application of that name is an agent, a terminal or
// a well-known chat, mail, note or editor application; "other" for any other
// application. None for no name: the caller then sends its own word.
std::optional<QString> usageAppLabel(const std::optional<QString>& name, const UsageLabelSources& registry);

} // namespace quorvel
