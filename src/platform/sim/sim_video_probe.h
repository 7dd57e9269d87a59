#pragma once

#include "platform/video_probe.h"

#include <QHash>
#include <QList>
#include <QMutex>

namespace quorvel::sim {

// A movie of the simulated desktop: its frames, shown one after the other for equal
// times across its length, already the right way up. No frames: a sound file.
struct SimMovie {
    double seconds = 0;
    QList<QImage> frames;
};

// Movies by path; any other path is no movie, whatever the file holds.
class SimVideoProbe final : public VideoProbe {
public:
    std::optional<double> duration(const QString& path) const override;
    QImage frameAt(const QString& path, double seconds, QSize bounds) const override;

    void addMovie(const QString& path, SimMovie movie);
    void removeMovie(const QString& path);

private:
    mutable QMutex mutex;
    QHash<QString, SimMovie> movies;
};

} // namespace quorvel::sim
