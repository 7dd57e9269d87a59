#pragma once

#include <QString>
#include <optional>

namespace quorvel {

// The text the user has selected in another application, which the desktop keeps apart from
// the clipboard: reading it presses nothing and leaves the clipboard alone. Waits at most a
// short time-out for the application's answer; safe to call from any thread.
class TextSelection {
public:
    virtual ~TextSelection() = default;

    // The selected text while the application of this process holds the desktop's selection;
    // none when nothing is selected, another application holds it, or no answer came.
    virtual std::optional<QString> selectedText(qint32 processIdentifier) = 0;
};

} // namespace quorvel
