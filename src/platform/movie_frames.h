#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

// The pictures of one movie, decoded ahead of their time off the main thread and queued in
// the order they are shown. Main thread only, as is the arrival handler.
class MovieFrames {
public:
    struct Picture {
        double time = 0; // seconds from the start of the movie
        QImage image;
    };

    virtual ~MovieFrames() = default;

    // The length in seconds; not finite while unknown.
    virtual double duration() const = 0;
    // Drops what is queued and decodes from `seconds` on. The first picture queued after it
    // is the one on screen at that moment, not the nearest key frame.
    virtual void seek(double seconds) = 0;
    // The time of the first queued picture, when one is queued.
    virtual std::optional<double> nextTime() const = 0;
    // Takes every queued picture due by `seconds` off the queue and returns the last of them.
    virtual std::optional<Picture> takeUpTo(double seconds) = 0;
    // Nothing is queued and nothing more will be: the end was reached, or decoding failed.
    virtual bool exhausted() const = 0;
    // Why the movie cannot be decoded further, for the user; empty while nothing failed.
    virtual QString error() const = 0;

    // Told when a picture arrives in an empty queue and when the queue is exhausted.
    void setOnArrival(std::function<void()> handler) { onArrival = std::move(handler); }

protected:
    void arrived() const
    {
        if (onArrival)
            onArrival();
    }

private:
    std::function<void()> onArrival;
};

// Opens the pictures of movie files.
class MovieDecoders {
public:
    virtual ~MovieDecoders() = default;
    // The pictures of the file; none when it cannot be decoded, with the reason in `error`.
    virtual std::unique_ptr<MovieFrames> open(const QString& path, QString& error) = 0;
};

} // namespace quorvel
