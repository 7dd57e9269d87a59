#include "hub/home/history_row_text.h"

#include "model/localized_text.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace quorvel {

QString historyRowTitle(const HistoryEntry& entry)
{
    QString title;
    if (entry.text) {
        static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|[\\n\\r\\x{2028}\\x{2029}]"));
        // A row shows one line; the rest of a long text would only be cut off.
        title = entry.text->left(400).replace(lineBreak, QStringLiteral("  "));
    } else if (entry.paths) {
        title = entry.detail;
    } else if (entry.path) {
        title = QFileInfo(*entry.path).fileName();
    } else {
        title = entry.kind;
    }
    return localizedText(title);
}

QString historyRowTrailingLine(const HistoryEntry& entry)
{
    QStringList parts;
    if (entry.outcome != QLatin1String("Pasted"))
        parts.append(localizedText(entry.outcome));
    if (entry.target)
        parts.append(*entry.target);
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString historyRowTime(const HistoryEntry& entry)
{
    return QLocale().toString(entry.date.toLocalTime().time(), QLocale::ShortFormat);
}

} // namespace quorvel
