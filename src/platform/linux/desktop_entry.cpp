#include "platform/linux/desktop_entry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>

namespace quorvel {

namespace {

// The escapes a string value may hold: \s, \n, \t, \r and \\.
QString unescaped(const QString& value)
{
    QString plain;
    plain.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            plain.append(value[i]);
            continue;
        }
        switch (value[++i].unicode()) {
        case 's':
            plain.append(QLatin1Char(' '));
            break;
        case 'n':
            plain.append(QLatin1Char('\n'));
            break;
        case 't':
            plain.append(QLatin1Char('\t'));
            break;
        case 'r':
            plain.append(QLatin1Char('\r'));
            break;
        case '\\':
            plain.append(QLatin1Char('\\'));
            break;
        default:
            plain.append(QLatin1Char('\\')).append(value[i]);
        }
    }
    return plain;
}

// The keys of the main group; the first of a repeated key counts.
QHash<QString, QString> mainGroupKeys(const QString& path)
{
    QHash<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    QTextStream stream(&file);
    bool inMainGroup = false;
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString key = line.left(equals).trimmed();
        if (inMainGroup && equals > 0 && !keys.contains(key))
            keys.insert(key, unescaped(line.mid(equals + 1).trimmed()));
    }
    return keys;
}

// "Name[fr_CA]", then "Name[fr]", then "Name".
QString localized(const QHash<QString, QString>& keys, const QString& key, const QString& language)
{
    QStringList candidates;
    if (!language.isEmpty()) {
        candidates.append(QStringLiteral("%1[%2]").arg(key, language));
        const qsizetype underscore = language.indexOf(QLatin1Char('_'));
        if (underscore > 0)
            candidates.append(QStringLiteral("%1[%2]").arg(key, language.left(underscore)));
    }
    candidates.append(key);
    for (const QString& candidate : candidates)
        if (const auto found = keys.constFind(candidate); found != keys.constEnd())
            return *found;
    return {};
}

bool isTrue(const QHash<QString, QString>& keys, const QString& key)
{
    return keys.value(key) == QLatin1String("true");
}

} // namespace

std::optional<DesktopEntry> readDesktopEntry(const QString& path, const QString& id, const QString& language)
{
    const auto keys = mainGroupKeys(path);
    if (keys.value(QStringLiteral("Type")) != QLatin1String("Application") || isTrue(keys, QStringLiteral("Hidden")))
        return std::nullopt;
    DesktopEntry entry;
    entry.id = id;
    entry.path = path;
    entry.name = localized(keys, QStringLiteral("Name"), language);
    entry.exec = keys.value(QStringLiteral("Exec"));
    entry.tryExec = keys.value(QStringLiteral("TryExec"));
    entry.icon = keys.value(QStringLiteral("Icon"));
    entry.startupWMClass = keys.value(QStringLiteral("StartupWMClass"));
    entry.workingDirectory = keys.value(QStringLiteral("Path"));
    entry.noDisplay = isTrue(keys, QStringLiteral("NoDisplay"));
    entry.categories = keys.value(QStringLiteral("Categories")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // "TryExec=" names the program that must be there for the application to count as installed.
    if (!entry.tryExec.isEmpty() && QStandardPaths::findExecutable(entry.tryExec).isEmpty() &&
        !(QDir::isAbsolutePath(entry.tryExec) && QFileInfo(entry.tryExec).isExecutable()))
        return std::nullopt;
    return entry;
}

QList<DesktopEntry> desktopEntriesIn(const QStringList& folders, const QString& language)
{
    QList<DesktopEntry> found;
    QSet<QString> seen;
    for (const QString& folder : folders) {
        QDirIterator entries(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString path = entries.next();
            QString id = QDir(folder).relativeFilePath(path);
            id.chop(int(qstrlen(".desktop")));
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            // A hidden entry still hides the same id in later folders.
            if (seen.contains(id))
                continue;
            seen.insert(id);
            if (auto entry = readDesktopEntry(path, id, language))
                found.append(*entry);
        }
    }
    return found;
}

QList<DesktopEntry> installedDesktopEntries()
{
    return desktopEntriesIn(QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation), QLocale().name());
}

} // namespace quorvel
