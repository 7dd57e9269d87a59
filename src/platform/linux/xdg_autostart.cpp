#include "platform/linux/xdg_autostart.h"

#include "platform/application_identity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace quorvel {

namespace {

bool lineSays(const QString& line, QLatin1String key, QLatin1String value)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals > 0 && line.left(equals).trimmed() == key && line.mid(equals + 1).trimmed() == value;
}

} // namespace

QString autostartExecLine(const QString& program)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString escaped = program;
    escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
    const bool needsQuotes = std::any_of(program.begin(), program.end(), [](QChar c) { return reserved.contains(c); });
    if (!needsQuotes)
        return escaped;
    QString quoted;
    for (const QChar c : escaped) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted.append(QLatin1Char('\\'));
        quoted.append(c);
    }
    // The entry's own string escapes apply before the quoting is read.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

XdgAutostart::XdgAutostart(QString configFolder, QString program)
    : configFolder(std::move(configFolder))
    , program(std::move(program))
{
}

XdgAutostart XdgAutostart::forThisProcess()
{
    return XdgAutostart(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                        QCoreApplication::applicationFilePath());
}

QString XdgAutostart::entryPath() const
{
    return QDir(configFolder).filePath(QStringLiteral("autostart/%1.desktop").arg(ownBundleIdentifier));
}

bool XdgAutostart::isEnabled() const
{
    QFile entry(entryPath());
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // A desktop switches an entry off without deleting it.
    while (!entry.atEnd()) {
        const QString line = QString::fromUtf8(entry.readLine());
        if (lineSays(line, QLatin1String("Hidden"), QLatin1String("true")) ||
            lineSays(line, QLatin1String("X-GNOME-Autostart-enabled"), QLatin1String("false")))
            return false;
    }
    return true;
}

std::optional<QString> XdgAutostart::registerItem()
{
    const QString folder = QDir(configFolder).filePath(QStringLiteral("autostart"));
    if (!QDir().mkpath(folder))
        return QStringLiteral("Can't make the folder %1.").arg(folder);
    QSaveFile entry(entryPath());
    if (!entry.open(QIODevice::WriteOnly | QIODevice::Text))
        return entry.errorString();
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Quorvel\n"
                                        "Exec=%1\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(autostartExecLine(program));
    entry.write(text.toUtf8());
    if (!entry.commit())
        return entry.errorString();
    return std::nullopt;
}

std::optional<QString> XdgAutostart::unregisterItem()
{
    QFile entry(entryPath());
    if (!entry.exists() || entry.remove())
        return std::nullopt;
    return entry.errorString();
}

} // namespace quorvel
