#pragma once

#include <QImage>
#include <QString>

namespace quorvel {

// One row of a popup list.
struct DropdownRow {
    QString title = {}; // shown unchanged: the caller localises it
    QImage icon = {}; // an application icon; a null image is none
    QString symbol = {}; // a symbol name, drawn when there is no icon; empty is none
    bool dividerBefore = false;
    bool isEnabled = true;

    bool hasIcon() const { return !icon.isNull(); }
    bool hasSymbol() const { return !symbol.isEmpty(); }

    // Icons compare by identity: the same image (or a copy of it), not equal pixels.
    bool operator==(const DropdownRow& other) const
    {
        return title == other.title && icon.cacheKey() == other.icon.cacheKey() && symbol == other.symbol &&
            dividerBefore == other.dividerBefore && isEnabled == other.isEnabled;
    }
};

} // namespace quorvel
