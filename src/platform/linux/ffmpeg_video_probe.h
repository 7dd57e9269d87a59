#pragma once

#include "platform/video_probe.h"

namespace quorvel {

// Movies read with FFmpeg's libraries. Only local files in the common movie and sound
// containers are opened: a path never reaches a network protocol or an exotic demuxer.
class FfmpegVideoProbe final : public VideoProbe {
public:
    std::optional<double> duration(const QString& path) const override;
    QImage frameAt(const QString& path, double seconds, QSize bounds) const override;
};

} // namespace quorvel
