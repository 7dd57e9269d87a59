#include "hub/home/history_sections.h"

#include "model/localized_text.h"

#include <QLocale>
#include <QRegularExpression>

namespace quorvel {

QList<HistoryEntry> matchingEntries(const QList<HistoryEntry>& entries, const QString& search)
{
    if (search.isEmpty())
        return entries;
    const auto contains = [&](const std::optional<QString>& text) {
        return text && text->contains(search, Qt::CaseInsensitive);
    };
    QList<HistoryEntry> matching;
    for (const HistoryEntry& entry : entries) {
        if (contains(entry.text) || contains(entry.target) || contains(entry.kind) || contains(entry.path))
            matching.append(entry);
    }
    return matching;
}

QString dayTitle(const QDate& day, const QDate& today)
{
    const QLocale locale;
    QString title;
    if (day == today) {
        title = localizedText(QStringLiteral("Today"));
    } else if (day == today.addDays(-1)) {
        title = localizedText(QStringLiteral("Yesterday"));
    } else {
        // The locale's long date, less its weekday: a week of sections needs no weekday.
        static const QRegularExpression weekday(QStringLiteral("d{4}[,.]?\\s*"));
        QString format = locale.dateFormat(QLocale::LongFormat);
        format.remove(weekday);
        title = locale.toString(day, format.trimmed());
    }
    return locale.toUpper(title);
}

QList<DaySection> daySections(const QList<HistoryEntry>& entries, const QDate& today)
{
    QList<DaySection> sections;
    QDate titledDay;
    QString title;
    for (const HistoryEntry& entry : entries) {
        // Formatting a date is the slow part; neighbours mostly share their day.
        const QDate day = entry.date.toLocalTime().date();
        if (day != titledDay) {
            titledDay = day;
            title = dayTitle(day, today);
        }
        if (sections.isEmpty() || sections.last().title != title)
            sections.append({title, {}});
        sections.last().entries.append(entry);
    }
    return sections;
}

} // namespace quorvel
