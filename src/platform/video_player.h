#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace quorvel {

// Plays one movie file for a view that draws its frames itself. It starts paused at the
// beginning and pauses by itself on the last frame. Main thread only; the change handler
// runs on the main thread too.
class VideoPlayer {
public:
    enum class Status { paused, waiting, playing };
    enum class Change { status, frame };

    virtual ~VideoPlayer() = default;

    virtual Status status() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // Moves to the time exactly, not to a nearby key frame.
    virtual void seek(double seconds) = 0;
    // Seconds; not finite while unknown.
    virtual double position() const = 0;
    // The length of the movie as the player knows it; not finite or 0 while unknown.
    virtual double duration() const = 0;
    // The picture to show now; null before the first frame arrived.
    virtual QImage frame() const = 0;
    // Why the movie cannot be played, for the user; empty while nothing failed.
    virtual QString error() const = 0;

    // Told of every change of the status and of every new frame; a null handler stops it.
    void setOnChange(std::function<void(Change)> handler) { onChange = std::move(handler); }

protected:
    void changed(Change change) const
    {
        if (onChange)
            onChange(change);
    }

private:
    std::function<void(Change)> onChange;
};

// Opens players of movie files.
class VideoPlayers {
public:
    virtual ~VideoPlayers() = default;
    // A player of the file; none when no player can be made, with the reason in `error`.
    virtual std::unique_ptr<VideoPlayer> open(const QUrl& file, QString& error) = 0;
};

} // namespace quorvel
