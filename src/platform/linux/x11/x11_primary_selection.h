#pragma once

#include "platform/text_selection.h"

#include <QByteArray>

namespace quorvel {

// The X server's PRIMARY selection: the text selected last, held by the application it was
// selected in. Its owner is told by the server's client records (X-Resource), so a selection
// left behind in another application never counts as the asked one's.
class X11PrimarySelection final : public TextSelection {
public:
    explicit X11PrimarySelection(QByteArray displayName);

    SelectionReading selectedText(qint32 processIdentifier) override;

private:
    const QByteArray displayName;
};

} // namespace quorvel
