#pragma once

#include "model/payloads/payload.h"
#include "review/markup/mark.h"

#include <QImage>
#include <QList>

#include <optional>

namespace quorvel {

// The marks burnt into a copy of `picture` of exactly its pixel size, as an image payload
// with PNG data and no name. Labels with no text are left out (a label of blanks is
// drawn). The result is flat: nothing under a hidden area survives. None when the picture
// cannot be made or encoded.
std::optional<Payload> renderMarkedUp(const QImage& picture, const QList<Mark>& marks);

} // namespace quorvel
