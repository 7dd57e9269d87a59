#include "services/json_poster.h"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSemaphore>
#include <QThread>

#include <algorithm>
#include <cstring>

namespace quorvel {

namespace {

class SemaphoreTicket final : public JsonPoster::Ticket {
public:
    bool waitFor(std::chrono::milliseconds limit) override
    {
        if (!finished.tryAcquire(1, int(limit.count())))
            return false;
        finished.release(); // a later wait returns at once too
        return true;
    }
    void finish() { finished.release(); }

private:
    QSemaphore finished;
};

// The body, readable once. The transport resends a request whose connection closed before
// any answer; a body it cannot read again makes that a failure instead, so that a server
// which took the post and closed never gets it twice.
class OnceReadBody final : public QIODevice {
public:
    explicit OnceReadBody(QByteArray bytes)
        : bytes(std::move(bytes))
    {
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return bytes.size() - position + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 length = std::min(maxSize, qint64(bytes.size()) - position);
        std::memcpy(data, bytes.constData() + position, size_t(length));
        position += length;
        return length;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray bytes;
    qint64 position = 0;
};

QNetworkRequest jsonRequest(const QUrl& url, qsizetype length, std::chrono::milliseconds timeout)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setHeader(QNetworkRequest::ContentLengthHeader, length);
    // Streamed from the body as it is, so the transport keeps no copy to send again; over
    // HTTP/1.1, whose handling of such a body is the one proven here.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setTransferTimeout(int(timeout.count()));
    // A redirect is an answer other than the one wanted, never a second post elsewhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Left alone, the transport would name the user's language here.
    request.setRawHeader(QByteArrayLiteral("Accept-Language"), QByteArrayLiteral("*"));
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Quorvel"));
    return request;
}

} // namespace

class JsonPoster::Worker : public QObject {
public:
    void post(const QUrl& url, const QByteArray& json, std::chrono::milliseconds timeout, Completion done,
              std::shared_ptr<SemaphoreTicket> ticket)
    {
        if (!network)
            network = new QNetworkAccessManager(this);
        auto* body = new OnceReadBody(json);
        auto* reply = network->post(jsonRequest(url, json.size(), timeout), body);
        body->setParent(reply);
        connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done), ticket = std::move(ticket)] {
            Outcome outcome;
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (status.isValid())
                outcome.status = status.toInt();
            if (reply->error() != QNetworkReply::NoError && !outcome.status)
                outcome.error = reply->errorString();
            reply->deleteLater();
            if (done)
                done(outcome);
            ticket->finish();
        });
    }

    // Drops what still runs, without completions.
    void stop()
    {
        if (!network)
            return;
        for (auto* reply : network->findChildren<QNetworkReply*>()) {
            reply->disconnect(this);
            reply->abort();
        }
        delete network;
        network = nullptr;
    }

private:
    QNetworkAccessManager* network = nullptr;
};

JsonPoster::JsonPoster()
    : thread(std::make_unique<QThread>())
    , worker(new Worker)
{
    thread->setObjectName(QStringLiteral("json-poster"));
    worker->moveToThread(thread.get());
    QObject::connect(thread.get(), &QThread::finished, worker, &QObject::deleteLater);
    thread->start();
}

JsonPoster::~JsonPoster()
{
    QMetaObject::invokeMethod(
        worker, [worker = worker] { worker->stop(); }, Qt::BlockingQueuedConnection);
    thread->quit();
    thread->wait();
}

std::shared_ptr<JsonPoster::Ticket> JsonPoster::post(const QUrl& url, const QByteArray& json,
                                                     std::chrono::milliseconds timeout, Completion done)
{
    auto ticket = std::make_shared<SemaphoreTicket>();
    QMetaObject::invokeMethod(
        worker,
        [worker = worker, url, json, timeout, done = std::move(done), ticket] {
            worker->post(url, json, timeout, done, ticket);
        },
        Qt::QueuedConnection);
    return ticket;
}

} // namespace quorvel
