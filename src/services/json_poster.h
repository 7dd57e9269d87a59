#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QThread;

namespace quorvel {

// Posts JSON to the application's own web services from a thread of its own, which owns
// the network access manager: a caller may block on a post (the last usage notes at quit)
// without stopping the loop that sends it. Requests carry the JSON and nothing about the
// user: no cookies, a plain user agent, no language.
class JsonPoster {
public:
    struct Outcome {
        std::optional<int> status; // the HTTP status, when an HTTP response came
        QString error; // the transport's failure, when there was one
    };
    using Completion = std::function<void(const Outcome&)>;

    // A post on its way, which the caller may wait for.
    class Ticket {
    public:
        // True when the post finished within `limit`; false when it still runs.
        virtual bool waitFor(std::chrono::milliseconds limit) = 0;
        virtual ~Ticket() = default;
    };

    JsonPoster();
    // Requests still running are dropped; their completions do not run.
    ~JsonPoster();
    JsonPoster(const JsonPoster&) = delete;
    JsonPoster& operator=(const JsonPoster&) = delete;

    // Sends `json` as the body of a POST to `url` with "Content-Type: application/json",
    // giving up after `timeout`. Any thread may call it. `done` runs on the poster's
    // thread once the answer or the failure is known; the body of the answer is never read.
    std::shared_ptr<Ticket> post(const QUrl& url, const QByteArray& json, std::chrono::milliseconds timeout,
                                 Completion done = {});

private:
    class Worker;

    std::unique_ptr<QThread> thread;
    Worker* worker; // lives on `thread`
};

} // namespace quorvel
