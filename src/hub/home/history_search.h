#pragma once

#include "hub/home/history_sections.h"

#include <QDate>
#include <QObject>

#include <atomic>
#include <memory>

namespace quorvel {

// Filters the history into day sections for the Home page. A history of the usual size is
// filtered at once; a larger file (one may be found before it is cut at its next write)
// is filtered on the thread pool, so that typing into the search never waits for it. The
// result of a search that a newer one overtook is dropped.
class HistorySearch final : public QObject {
    Q_OBJECT
public:
    // Up to this many entries are filtered on the spot: twice what the history keeps.
    static constexpr qsizetype filteredAtOnce = 1000;

    explicit HistorySearch(QObject* parent = nullptr);
    ~HistorySearch() override;

    // Filters `entries` for `text`; `finished` tells when `sections` holds the result,
    // before this returns when it was done at once.
    void run(const QList<HistoryEntry>& entries, const QString& text, const QDate& today);
    // The sections of the last search that finished.
    const QList<DaySection>& sections() const { return found; }
    // Whether a search is still on the thread pool.
    bool isSearching() const { return searching; }

Q_SIGNALS:
    void finished();

private:
    void show(QList<DaySection> sections);

    QList<DaySection> found;
    bool searching = false;
    // Shared with the searches in flight, which finish into this object only while it
    // lives and only when no later search started meanwhile.
    std::shared_ptr<std::atomic<int>> generation = std::make_shared<std::atomic<int>>(0);
};

} // namespace quorvel
