#pragma once

#include <QString>

namespace quorvel {

// A button that assistive technologies read with a value beside its name: a switch's
// "On" or "Off", a selector's current choice. The value is asked for when it is read.
class AccessibleValue {
public:
    virtual ~AccessibleValue() = default;
    virtual QString accessibleValue() const = 0;

protected:
    // Call from the constructor of every button that offers a value.
    static void offerValues();
};

} // namespace quorvel
