#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace quorvel {

// Reads movies (and sound files, for their length): one question at a time, answered
// synchronously. Safe to call from any thread.
class VideoProbe {
public:
    virtual ~VideoProbe() = default;

    // The length in seconds; none when the file is no movie or sound that can be read.
    virtual std::optional<double> duration(const QString& path) const = 0;

    // The frame shown at about `seconds` into the movie, turned the way the movie asks to
    // be shown and scaled down to fit within `bounds`, keeping its proportions. A null
    // image when no frame can be made.
    virtual QImage frameAt(const QString& path, double seconds, QSize bounds) const = 0;
};

// `size` scaled down, never up, to fit within `bounds`, keeping its proportions.
QSize scaledDownToFit(QSize size, QSize bounds);

} // namespace quorvel
