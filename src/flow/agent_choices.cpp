#include "flow/agent_choices.h"

#include <QCollator>
#include <algorithm>

namespace quorvel {

QList<qint32> ownersOfUsableWindows(const QList<WindowInfo>& windows)
{
    QList<qint32> owners;
    for (const WindowInfo& window : windows)
        if (window.ownerPid && window.layer == WindowLayer::normal && window.bounds.width() >= 200 &&
            window.bounds.height() >= 150)
            owners.append(*window.ownerPid);
    return owners;
}

QStringList orderAgentChoices(const QHash<QString, QString>& names, const QStringList& preferred, int limit)
{
    QStringList ordered;
    for (const QString& id : preferred)
        if (names.contains(id) && !ordered.contains(id))
            ordered.append(id);

    QStringList rest;
    for (auto it = names.begin(); it != names.end(); ++it)
        if (!ordered.contains(it.key()))
            rest.append(it.key());
    std::sort(rest.begin(), rest.end()); // the hash has no order of its own
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto shown = [&](const QString& id) {
        const QString name = names.value(id);
        return name.isEmpty() ? id : name;
    };
    std::stable_sort(rest.begin(), rest.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(shown(a), shown(b)) < 0; });
    ordered += rest;
    return ordered.mid(0, std::max(limit, 0));
}

} // namespace quorvel
