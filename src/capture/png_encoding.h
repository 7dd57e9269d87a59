#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace quorvel {

// The one PNG encoder of the application: every PNG it makes is made here. Rows are
// written unfiltered, since screen pictures compress well without filters, and deflated
// in pieces side by side, so that a screen of text is small and still quick to make.
// None for an empty image or when the encoder fails; safe on any thread.
std::optional<QByteArray> encodePNG(const QImage& image);

} // namespace quorvel
