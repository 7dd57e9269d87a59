#pragma once

#include "model/agents/agent_target.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace quorvel {

// Names by which a link's "to" value reaches an application or a browser chat.

// The form both sides of a name comparison are brought to: lower-cased, blanks collapsed
// to single blanks, "google chrome" read as "chrome".
QString linkNameForm(const QString& name);

// The names a browser-chat target answers to: its service, its host without "www.", the
// service "in" its browser, and its display name, each in normal form; none for an
// application, which is matched by its name and identifier instead. `browserName` is the
// display name of the tab's browser.
QSet<QString> linkNames(const AgentTarget& target, const QString& browserName);

// The first application of `apps` whose display name has the normal form of `name`, or
// whose identifier lower-cased equals it. A blank name matches nothing.
std::optional<AgentTarget> findAppNamed(const QString& name, const QList<AgentTarget>& apps);

// The first chat tab that answers to `name`; `browserName` gives a tab's browser's
// display name from its identifier. A blank name matches nothing.
std::optional<AgentTarget> findChatTabNamed(const QString& name, const QList<AgentTarget>& chatTabs,
                                            const std::function<QString(const QString& bundleID)>& browserName);

// A destination name as a panel may show it: control characters replaced and cut to
// `maxShownNameLength` characters with "…", so an outside link cannot flood or garble it.
inline constexpr qsizetype maxShownNameLength = 60;
QString shownLinkName(const QString& name);

} // namespace quorvel
