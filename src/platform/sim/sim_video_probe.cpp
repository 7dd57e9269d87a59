#include "platform/sim/sim_video_probe.h"

#include <QMutexLocker>

#include <cmath>

namespace quorvel::sim {

std::optional<double> SimVideoProbe::duration(const QString& path) const
{
    QMutexLocker lock(&mutex);
    const auto movie = movies.constFind(path);
    return movie == movies.cend() ? std::nullopt : std::optional(movie->seconds);
}

QImage SimVideoProbe::frameAt(const QString& path, double seconds, QSize bounds) const
{
    QMutexLocker lock(&mutex);
    const auto movie = movies.constFind(path);
    if (movie == movies.cend() || movie->frames.isEmpty())
        return {};
    const qsizetype count = movie->frames.size();
    const double position = movie->seconds > 0 ? seconds / movie->seconds : 0;
    const qsizetype index = qBound(qsizetype(0), qsizetype(std::floor(position * double(count))), count - 1);
    const QImage& frame = movie->frames.at(index);
    return frame.scaled(scaledDownToFit(frame.size(), bounds), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void SimVideoProbe::addMovie(const QString& path, SimMovie movie)
{
    QMutexLocker lock(&mutex);
    movies.insert(path, std::move(movie));
}

void SimVideoProbe::removeMovie(const QString& path)
{
    QMutexLocker lock(&mutex);
    movies.remove(path);
}

} // namespace quorvel::sim
