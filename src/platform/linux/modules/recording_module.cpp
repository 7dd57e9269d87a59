#include "platform/linux/backend_entry_points.h"
#include "platform/linux/ffmpeg_movie_frames.h"
#include "platform/linux/ffmpeg_screen_recorder.h"
#include "platform/linux/ffmpeg_video_probe.h"

quorvel::ScreenRecorder* quorvel_make_screen_recorder(const quorvel::Screens& screens, const QByteArray& display)
{
    return new quorvel::FfmpegScreenRecorder(screens, display);
}

quorvel::VideoProbe* quorvel_make_video_probe()
{
    return new quorvel::FfmpegVideoProbe();
}

quorvel::MovieDecoders* quorvel_make_movie_decoders()
{
    return new quorvel::FfmpegMovieDecoders();
}
