#include "hub/home/history_search.h"

#include "platform/background_queue.h"
#include "platform/main_queue.h"

namespace quorvel {

HistorySearch::HistorySearch(QObject* parent)
    : QObject(parent)
{
}

HistorySearch::~HistorySearch() = default;

void HistorySearch::run(const QList<HistoryEntry>& entries, const QString& text, const QDate& today)
{
    const int mine = ++*generation;
    if (entries.size() <= filteredAtOnce) {
        searching = false;
        show(daySections(matchingEntries(entries, text), today));
        return;
    }
    searching = true;
    // The list is shared, not copied: the history replaces its list on a change and never
    // writes into one that was handed out.
    runInBackground(QualityOfService::userInitiated,
                    [entries, text, today, mine, latest = std::weak_ptr<std::atomic<int>>(generation), self = this] {
                        if (const auto current = latest.lock(); !current || *current != mine)
                            return; // overtaken before it started
                        QList<DaySection> sections = daySections(matchingEntries(entries, text), today);
                        performOnMainRunLoop([sections = std::move(sections), mine, latest, self]() mutable {
                            // The counter lives as long as this object, both on the main thread.
                            const auto current = latest.lock();
                            if (!current || *current != mine)
                                return;
                            self->searching = false;
                            self->show(std::move(sections));
                        });
                    });
}

void HistorySearch::show(QList<DaySection> sections)
{
    found = std::move(sections);
    Q_EMIT finished();
}

} // namespace quorvel
