#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::test {

// A named pipe made where a stored file belongs. A reader that opens it the ordinary way
// waits for a writer for ever; so that such a fault fails the test instead of hanging it,
// the pipe is opened for writing once a reader has waited five seconds, which lets the
// reader go on, and `releasedAReader` says so.
class PipeInPlace {
public:
    explicit PipeInPlace(const QString& path)
        : path(QFile::encodeName(path))
    {
        made = ::mkfifo(this->path.constData(), 0600) == 0;
        watchdog = std::thread([this] {
            std::unique_lock lock(mutex);
            if (ended.wait_for(lock, std::chrono::seconds(5), [this] { return done; }))
                return;
            const int writer = ::open(this->path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                released = true;
                ::close(writer);
            }
        });
    }

    ~PipeInPlace() { stop(); }

    bool wasMade() const { return made; }

    // Ends the watch; true when a reader had to be let go.
    bool releasedAReader()
    {
        stop();
        return released;
    }

private:
    void stop()
    {
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        ended.notify_all();
        if (watchdog.joinable())
            watchdog.join();
    }

    QByteArray path;
    bool made = false;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::atomic<bool> released = false;
    std::thread watchdog;
};

} // namespace quorvel::test
