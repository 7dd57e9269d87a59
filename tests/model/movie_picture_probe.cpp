// Decodes the first picture of each movie it is given and prints its size, one line each:
//   movie_picture_probe <movie>…
// Built without the sanitizers: FFmpeg's own code is not instrumented, so what it writes
// past a buffer is seen only by the C library's heap checks, which the sanitizers replace.

#include "platform/linux/ffmpeg_video_probe.h"

#include <cstdio>

int main(int argc, char** argv)
{
    const quorvel::FfmpegVideoProbe probe;
    for (int index = 1; index < argc; ++index) {
        const QImage picture = probe.frameAt(QString::fromLocal8Bit(argv[index]), 0, {1920, 1080});
        std::printf("%dx%d\n", picture.width(), picture.height());
    }
    return 0;
}
