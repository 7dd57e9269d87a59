#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace quorvel {

// The one PNG encoder of the application: every PNG it makes is made here. Rows are
// written unfiltered with a fast deflate, since screen pictures compress well without
// filters and encoding speed is what the user waits for. None for an empty image or
// when the encoder fails; safe on any thread.
std::optional<QByteArray> encodePNG(const QImage& image);

} // namespace quorvel
