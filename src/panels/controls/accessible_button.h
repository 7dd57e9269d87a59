#pragma once

#include <QString>

namespace quorvel {

// What assistive technologies read of a button beyond its name: a value (a switch's "On"
// or "Off", a selector's current choice) and whether it is the selected one of a list.
// Both are asked for when they are read.
class AccessibleButton {
public:
    virtual ~AccessibleButton() = default;
    virtual QString accessibleValue() const { return {}; }
    virtual bool isAccessiblySelected() const { return false; }

protected:
    // Call from the constructor of every button that offers these.
    static void offerTraits();
};

} // namespace quorvel
