#pragma once

#include "platform/linux/ffmpeg_handles.h"

#include <QString>

#include <mutex>
#include <optional>

namespace quorvel::ffmpeg {

// An MPEG-4 file that the picture and the sound threads write their packets into. The
// file is made private (0600) before anything is written.
class MovieWriter {
public:
    // None, with `error` set, when the file cannot be made.
    static std::unique_ptr<MovieWriter> create(const QString& path, QString& error);

    AVFormatContext& context() { return *output; }
    // A stream for an encoder that is about to open; it asks for global headers here.
    AVStream* addStream(AVCodecContext& encoder);
    // After the encoders opened and their streams were added.
    bool writeHeader(QString& error);
    // Hands one encoded packet (in `encoder`'s time base) to the file. Any thread.
    bool write(AVPacket& packet, const AVCodecContext& encoder, const AVStream& stream);
    // Completes the file; nothing may be written afterwards.
    bool finish(QString& error);

private:
    explicit MovieWriter(Output output)
        : output(std::move(output))
    {
    }

    Output output;
    std::mutex writing;
    bool headerWritten = false;
};

// FFmpeg's text for an error code.
QString describe(int code);

// Sends `frame` (null drains the encoder) and writes every packet that comes out. False on
// a failure of the encoder or the file.
bool encodeAndWrite(AVCodecContext& encoder, const AVFrame* frame, MovieWriter& writer, const AVStream& stream);

} // namespace quorvel::ffmpeg
