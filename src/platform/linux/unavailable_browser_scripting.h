#pragma once

#include "platform/browser_scripting.h"

namespace quorvel {

// Browsers on this desktop take no scripts: nothing can be read from them and no
// automation is allowed.
class UnavailableBrowserScripting final : public BrowserScripting {
public:
    BrowserReader::Result frontTab(const QString&, BrowserFamily) override { return BrowserReader::Result::none(); }
    bool canAutomate(const QString&) override { return false; }
};

} // namespace quorvel
