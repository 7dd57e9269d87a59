#pragma once

#include <QString>
#include <optional>

namespace quorvel {

// What was read of the selection of one application.
struct SelectionReading {
    // None when nothing is selected, another application holds the selection, or no answer came.
    std::optional<QString> text;
    // The application holds the selection but did not hand it over in time.
    bool ownerSilent = false;
};

// The text the user has selected in another application, which the desktop keeps apart from
// the clipboard: reading it presses nothing and leaves the clipboard alone. Waits at most a
// short time-out for the application's answer; safe to call from any thread.
class TextSelection {
public:
    virtual ~TextSelection() = default;

    // The selected text while the application of this process holds the desktop's selection.
    virtual SelectionReading selectedText(qint32 processIdentifier) = 0;
};

} // namespace quorvel
