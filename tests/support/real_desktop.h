#pragma once

#include "support/desktop_parts.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

namespace quorvel::test {

// What a Linux session has, for tests that touch real applications: Xvfb (one 2560x1440
// screen), a D-Bus session bus, the accessibility bus with its "enabled" status on, and
// the openbox window manager. Started once per test process, on first use; this process's
// DISPLAY and DBUS_SESSION_BUS_ADDRESS then point at it, so real backends that open the
// display or the session bus reach it. Applications started through `launch` are ended
// with the session.
class RealDesktop {
public:
    // The running session, or null with `unavailableReason()` saying why it could not start.
    static RealDesktop* shared();
    static QString unavailableReason();

    ~RealDesktop();
    RealDesktop(const RealDesktop&) = delete;
    RealDesktop& operator=(const RealDesktop&) = delete;

    static constexpr int screenWidth = 2560;
    static constexpr int screenHeight = 1440;

    QByteArray display() const { return displayName; }
    QByteArray sessionBusAddress() const { return busAddress; }
    // The environment of an application of this session: display, bus, accessibility on,
    // a private home so that no application reads the machine's own settings.
    QProcessEnvironment applicationEnvironment() const;

    // Starts a real application of this session; it is ended with the session. Null when
    // the program is not installed.
    QProcess* launch(const QString& program, const QStringList& arguments = {}, const QProcessEnvironment& extra = {});
    // Ends one application started by `launch`.
    void end(QProcess* application);

    // Ends the window manager, as when it quits under running applications, and starts it
    // again; a test that ends it starts it again before it ends.
    void stopWindowManager();
    bool startWindowManager();

    // Runs the Qt event loop until `condition` holds or `timeout` passes.
    static bool waitUntil(const std::function<bool()>& condition,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    RealDesktop() = default;
    bool start(QString& reason);
    QProcess* startDaemon(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment);

    QByteArray displayName;
    QByteArray busAddress;
    QString home;
    QProcessEnvironment sessionEnvironment; // of the daemons after the buses
    QProcess* windowManager = nullptr;
    QList<QProcess*> daemons; // in start order; ended in reverse
    QList<QProcess*> applications;
};

} // namespace quorvel::test

// Ends the current test, with the reason, when no real desktop can start here: a skip, or a
// failure where the machine must have one.
#define QUORVEL_REQUIRE_REAL_DESKTOP()                                                                                 \
    do {                                                                                                               \
        if (!::quorvel::test::RealDesktop::shared())                                                                   \
            QUORVEL_SKIP_WITHOUT_DESKTOP_PART()                                                                        \
                << "no real desktop: " << ::quorvel::test::RealDesktop::unavailableReason().toStdString();             \
    } while (false)
