#include "services/updates/update_fetcher.h"

#include "platform/log.h"
#include "platform/private_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <memory>

namespace quorvel {

namespace {

constexpr int maximumRedirects = 5;

UpdateError networkError(const QString& what)
{
    return UpdateError{UpdateError::Code::network, what};
}

} // namespace

// Lives on the fetcher's thread and owns everything network there.
class UpdateFetchWorker final : public QObject {
public:
    struct Request {
        quint64 id = 0;
        QUrl url;
        QString filePath; // empty for the feed, kept in memory
        qint64 length = 0;
    };

    UpdateFetchWorker(UpdateFetcher* owner, updateFeed::Rules rules)
        : owner(owner)
        , rules(rules)
    {
    }

    void begin(const Request& request)
    {
        abortCurrent();
        if (!network)
            network = new QNetworkAccessManager(this);
        current = request;
        received = 0;
        hash.reset();
        if (!updateFeed::isAllowedAddress(request.url, rules))
            return finish(UpdateError{UpdateError::Code::insecureAddress,
                                      QStringLiteral("Quorvel only fetches updates over a secure connection.")});
        if (!request.filePath.isEmpty()) {
            if (!makePrivateFolder(QFileInfo(request.filePath).absolutePath()))
                return finish(UpdateError{UpdateError::Code::installFailed,
                                          QStringLiteral("There's no room to keep the download.")});
            file = std::make_unique<QFile>(request.filePath);
            if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                !file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
                return finish(UpdateError{UpdateError::Code::installFailed,
                                          QStringLiteral("There's no room to keep the download.")});
        }
        QNetworkRequest get(request.url);
        get.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
        get.setMaximumRedirectsAllowed(maximumRedirects);
        get.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        get.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        get.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        reply = network->get(get);
        connect(reply, &QNetworkReply::redirected, this, [this, reply = reply](const QUrl& target) {
            if (updateFeed::isAllowedAddress(target, rules)) {
                Q_EMIT reply->redirectAllowed();
                return;
            }
            qCWarning(logUpdates, "refused a redirect to %s", qUtf8Printable(target.toString(QUrl::RemoveUserInfo)));
            finish(UpdateError{UpdateError::Code::insecureAddress,
                               QStringLiteral("The update server sent Quorvel to an address that isn't secure.")});
        });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] { checkHeaders(); });
        connect(reply, &QNetworkReply::readyRead, this, [this] { take(); });
        connect(reply, &QNetworkReply::finished, this, [this] { complete(); });
    }

    void abort(quint64 id)
    {
        if (current.id == id)
            abortCurrent();
    }

private:
    bool isFeed() const { return current.filePath.isEmpty(); }
    qint64 limit() const { return isFeed() ? updateFeed::maximumFeedBytes : current.length; }

    void checkHeaders()
    {
        // Only the answer that carries the archive has its length checked, not a redirect.
        if (!reply || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
            return;
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!isFeed() && announced.isValid() && announced.toLongLong() != current.length)
            finish(UpdateError{UpdateError::Code::notSigned,
                               QStringLiteral("The download's size isn't the one that was signed.")});
    }

    void take()
    {
        if (!reply)
            return;
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty())
            return;
        if (received + chunk.size() > limit())
            return finish(
                isFeed()
                    ? UpdateError{UpdateError::Code::feedInvalid, QStringLiteral("The list of versions is too long.")}
                    : UpdateError{UpdateError::Code::notSigned,
                                  QStringLiteral("The download is longer than the one that was signed.")});
        received += chunk.size();
        if (isFeed()) {
            feed.append(chunk);
        } else {
            hash.addData(chunk);
            if (file->write(chunk) != chunk.size())
                return finish(UpdateError{UpdateError::Code::installFailed,
                                          QStringLiteral("There's no room to keep the download.")});
        }
        post([id = current.id, bytes = quint64(chunk.size())](UpdateFetcher* fetcher) {
            fetcher->delivered(id, bytes);
        });
    }

    void complete()
    {
        if (!reply)
            return;
        take();
        if (!reply)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status != 200) {
            const QString reason =
                status != 0 ? QStringLiteral("the server answered %1").arg(status) : reply->errorString();
            return finish(networkError(isFeed()
                                           ? QStringLiteral("The list of versions couldn't be fetched: %1.").arg(reason)
                                           : QStringLiteral("The update couldn't be downloaded: %1.").arg(reason)));
        }
        if (isFeed())
            return finish(std::exchange(feed, {}));
        if (received != current.length)
            return finish(UpdateError{UpdateError::Code::notSigned,
                                      QStringLiteral("The download is shorter than the one that was signed.")});
        if (!file->flush())
            return finish(
                UpdateError{UpdateError::Code::installFailed, QStringLiteral("There's no room to keep the download.")});
        file->close();
        file.reset();
        finish(hash.result());
    }

    void finish(std::variant<QByteArray, UpdateError> result)
    {
        const quint64 id = current.id;
        const bool failed = std::holds_alternative<UpdateError>(result);
        abortCurrent(!failed);
        post([id, result = std::move(result)](UpdateFetcher* fetcher) { fetcher->ended(id, result); });
    }

    // Drops the request; a download that did not end well leaves no file behind.
    void abortCurrent(bool keepFile = false)
    {
        if (reply) {
            auto* ending = std::exchange(reply, nullptr);
            ending->disconnect(this);
            ending->abort();
            ending->deleteLater();
        }
        feed.clear();
        if (file) {
            file->close();
            if (!keepFile) {
                file->remove();
                // The download's own folder goes with it; the updater may have tried first,
                // while the file was still there.
                QDir().rmdir(QFileInfo(*file).absolutePath());
            }
            file.reset();
        }
        current = {};
    }

    template <typename Work> void post(Work work)
    {
        QMetaObject::invokeMethod(
            owner,
            [owner = QPointer<UpdateFetcher>(owner), work = std::move(work)] {
                if (owner)
                    work(owner.data());
            },
            Qt::QueuedConnection);
    }

    UpdateFetcher* owner;
    updateFeed::Rules rules;
    QNetworkAccessManager* network = nullptr;
    QNetworkReply* reply = nullptr;
    Request current;
    qint64 received = 0;
    QByteArray feed;
    std::unique_ptr<QFile> file;
    QCryptographicHash hash{QCryptographicHash::Sha256};
};

UpdateFetcher::UpdateFetcher(Scheduler& scheduler, updateFeed::Rules rules, QObject* parent)
    : QObject(parent)
    , scheduler(scheduler)
    , rules(rules)
    , worker(new UpdateFetchWorker(this, rules))
{
    thread.setObjectName(QStringLiteral("Update fetcher"));
    worker->moveToThread(&thread);
    connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
    thread.start();
}

UpdateFetcher::~UpdateFetcher()
{
    cancel();
    thread.quit();
    thread.wait();
}

void UpdateFetcher::fetchFeed(const QUrl& url, std::function<void(FeedResult)> finished)
{
    const quint64 id = ++lastRequest;
    active = id;
    onReceived = nullptr;
    onFinished = std::move(finished);
    armStallTimer(id);
    QMetaObject::invokeMethod(
        worker,
        [worker = worker, id, url] {
            worker->begin({id, url, {}, 0});
        },
        Qt::QueuedConnection);
}

void UpdateFetcher::download(Download request)
{
    const quint64 id = ++lastRequest;
    active = id;
    onReceived = std::move(request.received);
    onFinished = std::move(request.finished);
    armStallTimer(id);
    QMetaObject::invokeMethod(
        worker,
        [worker = worker, id, url = request.url, path = request.filePath, length = request.length] {
            worker->begin({id, url, path, length});
        },
        Qt::QueuedConnection);
}

void UpdateFetcher::cancel()
{
    if (!active)
        return;
    const quint64 id = std::exchange(active, 0);
    stallTimer.cancel();
    onReceived = nullptr;
    onFinished = nullptr;
    QMetaObject::invokeMethod(
        worker, [worker = worker, id] { worker->abort(id); }, Qt::QueuedConnection);
}

void UpdateFetcher::armStallTimer(quint64 request)
{
    stallTimer.start(scheduler, stallTimeout, [this, request] { stalled(request); });
}

void UpdateFetcher::delivered(quint64 request, quint64 bytes)
{
    if (request != active)
        return;
    armStallTimer(request);
    if (onReceived)
        onReceived(bytes);
}

void UpdateFetcher::ended(quint64 request, const std::variant<QByteArray, UpdateError>& result)
{
    if (request != active)
        return;
    active = 0;
    stallTimer.cancel();
    onReceived = nullptr;
    if (auto finished = std::exchange(onFinished, nullptr))
        finished(result);
}

void UpdateFetcher::stalled(quint64 request)
{
    if (request != active)
        return;
    auto finished = std::exchange(onFinished, nullptr);
    cancel();
    if (finished)
        finished(UpdateError{UpdateError::Code::network,
                             QStringLiteral("The update server stopped answering. Try again later.")});
}

} // namespace quorvel
