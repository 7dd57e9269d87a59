#include "platform/application_categories.h"

#include "platform/linux/desktop_entry.h"

#include <QLocale>

namespace quorvel {

QStringList applicationCategories(const RunningApplication& application)
{
    // A running application that the workspace knows by its desktop entry keeps the
    // entry's path as its bundle path.
    return entryCategories(application.bundlePath);
}

QStringList entryCategories(const QString& entryPath)
{
    if (!entryPath.endsWith(QLatin1String(".desktop")))
        return {};
    const auto entry = readDesktopEntry(entryPath, {}, QLocale().name());
    return entry ? entry->categories : QStringList();
}

} // namespace quorvel
