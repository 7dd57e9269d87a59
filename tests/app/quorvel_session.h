#pragma once

#include "support/real_desktop.h"
#include "support/x11_test_client.h"

#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <chrono>
#include <cstdint>
#include <optional>

#include <xkbcommon/xkbcommon-keysyms.h>

namespace quorvel::test {

// A key chord as the X server sees it: the key's symbol and the modifier mask.
struct GrabbedChord {
    std::uint32_t keysym;
    std::uint16_t modifiers;
};

// The Send list's default shortcut: Ctrl+Shift+1.
inline constexpr GrabbedChord sendListChord{XKB_KEY_1, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT};

// One tray application started on the real desktop as a user's session starts it: its own
// home and XDG folders, the X server, the session bus. Reads what it shows back from the
// X server only.
class TrayApplicationRun {
public:
    // Starts the tray host once for the desktop; false when none is installed.
    static bool startTrayHost(RealDesktop& desktop);

    explicit TrayApplicationRun(RealDesktop& desktop);
    ~TrayApplicationRun();

    const QTemporaryDir& folders() const { return privateFolders; }
    QString configFolder() const { return privateFolders.filePath(QStringLiteral("config")); }
    QString dataFolder() const { return privateFolders.filePath(QStringLiteral("data")); }

    // The private folders as a program of this session sees them (home, XDG folders, the
    // runtime folder where the running copy listens).
    QProcessEnvironment environment() const;
    // Writes the settings the application starts with (JSON of its settings file).
    void writeSettings(const QJsonObject& settings) const;
    // Starts the program with the private folders; false when it did not start.
    bool start(const QString& program, const QStringList& arguments = {});
    QProcess* process() const { return application; }

    // The application's icon window inside the tray, on screen.
    std::optional<QRect> trayIcon();
    // Whether another client holds a grab of this chord on the root window.
    bool isGrabbed(const GrabbedChord& chord);
    // Whether another client holds a grab of this X mouse button, with any modifiers.
    bool isButtonGrabbed(std::uint8_t button);
    // Whether the X server's keyboard focus is in a window of the application.
    bool hasKeyboardFocus();
    // A window of the application that covers the whole screen (an overlay), if any.
    bool coversScreen();
    // How many windows of the application are shown (its tray icon among them).
    int shownWindowCount();
    // Where a shown window of the application with this title is on screen, if any.
    std::optional<QRect> windowTitled(const QString& title);
    // The X window of that shown window, if any.
    std::optional<xcb_window_t> windowIDTitled(const QString& title);
    // The resident memory of the process, in kilobytes.
    std::optional<qint64> residentKilobytes() const;

    X11TestClient& x11() { return client; }

private:
    std::optional<qint32> processOf(xcb_window_t window);

    RealDesktop& desktop;
    QTemporaryDir privateFolders;
    X11TestClient client;
    QProcess* application = nullptr;
};

// The whole screen as the X server holds it.
QImage grabScreen(X11TestClient& client);

} // namespace quorvel::test
