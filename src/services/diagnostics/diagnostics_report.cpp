#include "services/diagnostics/diagnostics_report.h"

#include "model/agents/agent_registry.h"
#include "model/history/history.h"
#include "model/prompt.h"
#include "model/settings/capture_choices.h"
#include "model/settings/preferences.h"
#include "platform/defaults.h"
#include "platform/log.h"
#include "platform/permissions.h"

#include <QGuiApplication>
#include <QLocale>
#include <QSysInfo>
#include <QTimeZone>

#include <algorithm>

namespace quorvel {

namespace {

constexpr qsizetype historyLines = 20;
constexpr qsizetype logLinesKept = 400;
constexpr qint64 logSeconds = 7200;

QString flag(bool on)
{
    return on ? QStringLiteral("yes") : QStringLiteral("no");
}

QString utc(const QDateTime& date, const QString& format)
{
    return QLocale::c().toString(date.toUTC(), format);
}

QString mouseButtonName(int button)
{
    switch (button) {
    case 0:
        return QStringLiteral("Off");
    case 2:
        return QStringLiteral("Middle button");
    case 3:
        return QStringLiteral("Back side button");
    case 4:
        return QStringLiteral("Forward side button");
    default:
        return QString::number(button);
    }
}

QStringList historyLinesOf(QList<HistoryEntry> entries)
{
    if (entries.isEmpty())
        return {QStringLiteral("None kept.")};
    std::stable_sort(entries.begin(), entries.end(),
                     [](const HistoryEntry& a, const HistoryEntry& b) { return a.date > b.date; });
    QStringList lines;
    // Only the kind of send, where it went and how it ended: never what was in it.
    for (const auto& entry : entries.mid(0, historyLines))
        lines << utc(entry.date, QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("  ") + entry.kind +
                QStringLiteral(" \u2192 ") + entry.target.value_or(QStringLiteral("nowhere")) + QStringLiteral(": ") +
                entry.outcome;
    return lines;
}

QStringList trailLines(const QVariant& trail)
{
    if (trail.typeId() != QMetaType::QVariantList)
        return {QStringLiteral("Nothing yet.")};
    QStringList lines;
    for (const auto& line : trail.toList())
        lines << line.toString();
    return lines;
}

QString sessionName(const QString& type)
{
    if (type.compare(QLatin1String("x11"), Qt::CaseInsensitive) == 0 || type == QLatin1String("xcb"))
        return QStringLiteral("X11");
    if (type.startsWith(QLatin1String("wayland"), Qt::CaseInsensitive))
        return QStringLiteral("Wayland");
    return type;
}

} // namespace

SystemDescription SystemDescription::ofThisSystem()
{
    QString session = qEnvironmentVariable("XDG_SESSION_TYPE");
    if (session.isEmpty() || session == QLatin1String("tty"))
        session = QGuiApplication::platformName();
    return {QSysInfo::prettyProductName(), qEnvironmentVariable("XDG_CURRENT_DESKTOP"), sessionName(session),
            QLocale::system().name()};
}

QString SystemDescription::line() const
{
    QStringList parts{distribution};
    parts << (desktop.isEmpty() ? QStringLiteral("no desktop named") : desktop);
    parts << (session.isEmpty() ? QStringLiteral("unknown session") : session);
    parts << locale;
    return parts.join(QStringLiteral(", "));
}

DiagnosticsSources DiagnosticsSources::gather(const Preferences& preferences, const AgentRegistry& registry,
                                              const Permissions& permissions, const Defaults& defaults,
                                              const History& history, const LogStore* log)
{
    QStringList sendable;
    for (const auto& target : registry.sendableTargets())
        sendable << target.name;
    DiagnosticsSources sources;
    sources.build = BuildFacts::ofThisBuild();
    sources.system = SystemDescription::ofThisSystem();
    sources.screenRecording = permissions.isGranted(Permissions::Pane::screen);
    sources.accessibility = permissions.isGranted(Permissions::Pane::accessibility);
    sources.microphone = permissions.isGranted(Permissions::Pane::microphone);
    sources.speech = permissions.isGranted(Permissions::Pane::speech);
    sources.settings = settingsSummary(preferences, sendable);
    sources.updatesTrail = defaults.object(QStringLiteral("updates.trail"));
    sources.history = history.entries();
    sources.log = log;
    return sources;
}

QString diagnosticsReport(const QDateTime& now, const DiagnosticsSources& sources)
{
    QString first = QStringLiteral("Quorvel ") + versionText(sources.build);
    if (const auto released = releaseDate(sources.build))
        first += QStringLiteral(", released ") + utc(*released, QStringLiteral("yyyy-MM-dd"));
    QStringList lines{
        first,
        QStringLiteral("System: ") + sources.system.line(),
        QStringLiteral("Made ") + utc(now, QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" (UTC)"),
        QString(),
        QStringLiteral("PERMISSIONS"),
        QStringLiteral("Screen Recording: %1, Accessibility: %2, Microphone: %3, Speech: %4")
            .arg(flag(sources.screenRecording), flag(sources.accessibility), flag(sources.microphone),
                 flag(sources.speech)),
        QString(),
        QStringLiteral("SETTINGS"),
    };
    lines << sources.settings;
    lines << QString() << QStringLiteral("UPDATES") << trailLines(sources.updatesTrail);
    lines << QString() << QStringLiteral("LAST SENDS (newest first, without what was in them)")
          << historyLinesOf(sources.history);
    lines << QString() << QStringLiteral("LOG (Quorvel only, since it last started, up to 2 hours)")
          << recentLogLines(sources.log, now.addSecs(-logSeconds));
    return lines.join(QLatin1Char('\n'));
}

QStringList settingsSummary(const Preferences& preferences, const QStringList& sendableNames)
{
    const QList<Prompt> prompts = preferences.prompts();
    const auto joining =
        std::count_if(prompts.cbegin(), prompts.cend(), [](const Prompt& prompt) { return prompt.addTo.has_value(); });
    return {
        QStringLiteral("Usual place: %1. Ask each time: %2. Clipboard only: %3.")
            .arg(title(preferences.usualPlace()), flag(preferences.askWhereToSend()),
                 flag(preferences.clipboardOnly())),
        QStringLiteral("Apps: %1. Terminals: %2. Rules: %3.")
            .arg(sendableNames.join(QStringLiteral(", ")), flag(preferences.includeTerminals()))
            .arg(preferences.routes().size()),
        QStringLiteral("Prompts: %1, joining an action: %2.").arg(Prompt::usable(prompts).size()).arg(joining),
        QStringLiteral("Mouse button: %1. Hold to dictate key: %2. Links: %3.")
            .arg(mouseButtonName(preferences.mouseButton()))
            .arg(preferences.holdToDictateKey())
            .arg(flag(preferences.allowLinks())),
        QStringLiteral("Cover private details: %1. Screenshots: %2.")
            .arg(flag(preferences.hidePrivateDetails()), title(preferences.imageQuality())),
    };
}

QStringList recentLogLines(const LogStore* log, const QDateTime& since)
{
    if (!log)
        return {QStringLiteral("Couldn't read the log.")};
    const QString ownPrefix = QLatin1String(LogStore::subsystem) + QLatin1Char('.');
    QList<LogEntry> entries = log->entries(since.toUTC());
    entries.removeIf([&](const LogEntry& entry) { return !entry.category.startsWith(ownPrefix); });
    if (entries.isEmpty())
        return {QStringLiteral("Nothing logged.")};
    QStringList lines;
    for (const auto& entry : entries.mid(std::max<qsizetype>(0, entries.size() - logLinesKept)))
        lines << logLine(entry);
    return lines;
}

QString logLine(const LogEntry& entry)
{
    // The store names categories in full ("app.quorvel.timing"); the text names the last part.
    const QString prefix = QLatin1String(LogStore::subsystem) + QLatin1Char('.');
    const QString category = entry.category.startsWith(prefix) ? entry.category.mid(prefix.size()) : entry.category;
    return utc(entry.time, QStringLiteral("HH:mm:ss")) + QStringLiteral(" [") + category + QStringLiteral("] ") +
        entry.text;
}

} // namespace quorvel
