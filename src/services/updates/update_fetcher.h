#pragma once

#include "platform/scheduler.h"
#include "services/updates/update_feed.h"

#include <QObject>
#include <QThread>
#include <QUrl>

#include <functional>
#include <variant>

namespace quorvel {

class UpdateFetchWorker;

// Fetches the feed and downloads archives on a thread of its own, which owns the network
// access; nothing waits on the main thread. Every callback runs on the main thread. One
// request at a time; a new one or `cancel` drops the one before without a callback.
// Redirects are followed only to addresses the rules allow, so never to plain HTTP.
class UpdateFetcher final : public QObject {
    Q_OBJECT
public:
    // A request that receives nothing for this long ends with an error.
    static constexpr std::chrono::seconds stallTimeout{30};

    using FeedResult = std::variant<QByteArray, UpdateError>;
    // The archive's SHA-256 when its length was exactly the announced one.
    using DownloadResult = std::variant<QByteArray, UpdateError>;

    struct Download {
        QUrl url;
        QString filePath; // made private; removed when the download fails
        qint64 length = 0; // announced by the feed: not a byte more is taken
        std::function<void(quint64 bytes)> received;
        std::function<void(DownloadResult)> finished;
    };

    UpdateFetcher(Scheduler& scheduler, updateFeed::Rules rules, QObject* parent = nullptr);
    ~UpdateFetcher() override;

    void fetchFeed(const QUrl& url, std::function<void(FeedResult)> finished);
    void download(Download request);
    void cancel();
    bool busy() const { return active != 0; }

private:
    friend class UpdateFetchWorker;
    // From the worker, on the main thread.
    void delivered(quint64 request, quint64 bytes);
    void ended(quint64 request, const std::variant<QByteArray, UpdateError>& result);
    void stalled(quint64 request);
    void armStallTimer(quint64 request);

    Scheduler& scheduler;
    updateFeed::Rules rules;
    QThread thread;
    UpdateFetchWorker* worker;
    quint64 lastRequest = 0;
    quint64 active = 0; // the request whose callbacks still count; 0 for none
    std::function<void(quint64)> onReceived;
    std::function<void(std::variant<QByteArray, UpdateError>)> onFinished;
    ScopedTimer stallTimer;
};

} // namespace quorvel
