#include "platform/linux/ffmpeg_movie_writer.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace quorvel::ffmpeg {

QString describe(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

std::unique_ptr<MovieWriter> MovieWriter::create(const QString& path, QString& error)
{
    const QByteArray file = QFile::encodeName(path);
    // Made 0600 first: libavformat's own open would leave it as the umask says.
    const int made = ::open(file.constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
    if (made < 0) {
        error = QStringLiteral("The movie file could not be made.");
        return nullptr;
    }
    ::close(made);

    AVFormatContext* context = nullptr;
    if (avformat_alloc_output_context2(&context, nullptr, "mp4", nullptr) < 0 || !context) {
        error = QStringLiteral("MPEG-4 movies cannot be written here.");
        return nullptr;
    }
    Output output(context);
    // The "file:" prefix keeps the name a plain file whatever it holds.
    const QByteArray url = "file:" + file;
    if (const int opened = avio_open(&context->pb, url.constData(), AVIO_FLAG_WRITE); opened < 0) {
        error = QStringLiteral("The movie file could not be opened: %1").arg(describe(opened));
        return nullptr;
    }
    return std::unique_ptr<MovieWriter>(new MovieWriter(std::move(output)));
}

AVStream* MovieWriter::addStream(AVCodecContext& encoder)
{
    if (output->oformat->flags & AVFMT_GLOBALHEADER)
        encoder.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return avformat_new_stream(output.get(), nullptr);
}

bool MovieWriter::writeHeader(QString& error)
{
    const std::lock_guard lock(writing);
    if (const int written = avformat_write_header(output.get(), nullptr); written < 0) {
        error = QStringLiteral("The movie could not be started: %1").arg(describe(written));
        return false;
    }
    headerWritten = true;
    return true;
}

bool MovieWriter::write(AVPacket& packet, const AVCodecContext& encoder, const AVStream& stream)
{
    // A picture lasts one frame's time; without it the last (or only) picture of a movie
    // would last nothing and players would skip it.
    if (packet.duration <= 0 && encoder.framerate.num > 0)
        packet.duration = av_rescale_q(1, av_inv_q(encoder.framerate), encoder.time_base);
    av_packet_rescale_ts(&packet, encoder.time_base, stream.time_base);
    packet.stream_index = stream.index;
    const std::lock_guard lock(writing);
    return av_interleaved_write_frame(output.get(), &packet) >= 0;
}

bool MovieWriter::finish(QString& error)
{
    const std::lock_guard lock(writing);
    if (!headerWritten)
        return true;
    headerWritten = false;
    if (const int written = av_write_trailer(output.get()); written < 0) {
        error = QStringLiteral("The movie could not be completed: %1").arg(describe(written));
        return false;
    }
    if (const int closed = avio_closep(&output->pb); closed < 0) {
        error = QStringLiteral("The movie could not be saved: %1").arg(describe(closed));
        return false;
    }
    return true;
}

bool encodeAndWrite(AVCodecContext& encoder, const AVFrame* frame, MovieWriter& writer, const AVStream& stream)
{
    if (avcodec_send_frame(&encoder, frame) < 0)
        return false;
    Packet packet(av_packet_alloc());
    if (!packet)
        return false;
    while (true) {
        const int received = avcodec_receive_packet(&encoder, packet.get());
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0)
            return false;
        const bool written = writer.write(*packet, encoder, stream);
        av_packet_unref(packet.get());
        if (!written)
            return false;
    }
}

} // namespace quorvel::ffmpeg
