#pragma once

#include "support/real_desktop.h"
#include "support/x11_test_client.h"

#include <QProcess>

#include <cstdlib>

namespace quorvel::test {

// xcompmgr on the real desktop for as long as the object lives, or nothing when `wanted`
// is false: what the application draws over the screen is checked both ways, as users run
// both kinds of X11 desktop.
class CompositingManager {
public:
    CompositingManager(RealDesktop& desktop, X11TestClient& client, bool wanted)
        : desktop(desktop)
        , client(client)
        , selection(client.atom("_NET_WM_CM_S0"))
    {
        if (!wanted)
            return;
        program = desktop.launch(QStringLiteral("xcompmgr"));
        if (!program)
            reason = QStringLiteral("xcompmgr is not installed (scripts/deps installs it)");
        else if (!RealDesktop::waitUntil([this] { return runs(); }))
            reason = QStringLiteral("xcompmgr did not take the compositing selection");
    }
    ~CompositingManager()
    {
        if (!program)
            return;
        desktop.end(program);
        RealDesktop::waitUntil([this] { return !runs(); });
    }
    CompositingManager(const CompositingManager&) = delete;
    CompositingManager& operator=(const CompositingManager&) = delete;

    // Empty when the state asked for holds.
    QString unavailableReason() const { return reason; }

    // Whether any compositing manager owns the screen's selection.
    bool runs() const
    {
        auto* owner = xcb_get_selection_owner_reply(client.connection,
                                                    xcb_get_selection_owner(client.connection, selection), nullptr);
        const bool owned = owner && owner->owner != XCB_NONE;
        std::free(owner);
        return owned;
    }

private:
    RealDesktop& desktop;
    X11TestClient& client;
    xcb_atom_t selection;
    QProcess* program = nullptr;
    QString reason;
};

} // namespace quorvel::test
