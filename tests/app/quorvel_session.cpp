#include "quorvel_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#include <cstdlib>
#include <functional>

namespace quorvel::test {

namespace {

QProcess* trayHost = nullptr;

// Every window below `parent`, each with its ancestors, depth first.
void walk(xcb_connection_t* connection, xcb_window_t parent, QList<xcb_window_t>& ancestors,
          const std::function<void(xcb_window_t, const QList<xcb_window_t>&)>& visit)
{
    const auto reply = xcb_query_tree_reply(connection, xcb_query_tree(connection, parent), nullptr);
    if (!reply)
        return;
    const xcb_window_t* children = xcb_query_tree_children(reply);
    const int count = xcb_query_tree_children_length(reply);
    ancestors.append(parent);
    for (int i = 0; i < count; ++i) {
        visit(children[i], ancestors);
        walk(connection, children[i], ancestors, visit);
    }
    ancestors.removeLast();
    free(reply);
}

bool isViewable(xcb_connection_t* connection, xcb_window_t window)
{
    const auto reply =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    free(reply);
    return viewable;
}

std::optional<QRect> screenRect(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window)
{
    const auto geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!geometry)
        return std::nullopt;
    const auto origin =
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr);
    std::optional<QRect> rect;
    if (origin)
        rect = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    free(origin);
    free(geometry);
    return rect;
}

} // namespace

bool TrayApplicationRun::startTrayHost(RealDesktop& desktop)
{
    if (trayHost)
        return true;
    trayHost = desktop.launch(QStringLiteral("trayer"),
                              {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                               QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("pixel"),
                               QStringLiteral("--width"), QStringLiteral("240"), QStringLiteral("--heighttype"),
                               QStringLiteral("pixel"), QStringLiteral("--height"), QStringLiteral("32")});
    if (!trayHost)
        return false;
    X11TestClient client(desktop.display());
    const xcb_atom_t selection = client.atom("_NET_SYSTEM_TRAY_S0");
    return RealDesktop::waitUntil([&] {
        const auto reply = xcb_get_selection_owner_reply(
            client.connection, xcb_get_selection_owner(client.connection, selection), nullptr);
        const bool owned = reply && reply->owner != XCB_NONE;
        free(reply);
        return owned;
    });
}

TrayApplicationRun::TrayApplicationRun(RealDesktop& desktop)
    : desktop(desktop)
    , client(desktop.display())
{
    for (const char* folder : {"home", "config", "data", "cache", "state", "runtime"})
        QDir(privateFolders.path()).mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(privateFolders.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TrayApplicationRun::~TrayApplicationRun()
{
    if (application)
        desktop.end(application);
}

QProcessEnvironment TrayApplicationRun::environment() const
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), privateFolders.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataFolder());
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), privateFolders.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), privateFolders.filePath(QStringLiteral("state")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), privateFolders.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

void TrayApplicationRun::writeSettings(const QJsonObject& settings) const
{
    const QString path = QDir(configFolder()).filePath(QStringLiteral("quorvel/app.quorvel.json"));
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(settings).toJson());
        file.commit();
    }
}

bool TrayApplicationRun::start(const QString& program, const QStringList& arguments)
{
    application = desktop.launch(program, arguments, environment());
    return application != nullptr;
}

std::optional<qint32> TrayApplicationRun::processOf(xcb_window_t window)
{
    const auto reply = xcb_get_property_reply(
        client.connection,
        xcb_get_property(client.connection, 0, window, client.atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1), nullptr);
    std::optional<qint32> pid;
    if (reply && xcb_get_property_value_length(reply) == 4)
        pid = *static_cast<const qint32*>(xcb_get_property_value(reply));
    free(reply);
    return pid;
}

std::optional<QRect> TrayApplicationRun::trayIcon()
{
    if (!application || !trayHost)
        return std::nullopt;
    const qint32 own = qint32(application->processId());
    const qint32 tray = qint32(trayHost->processId());
    std::optional<QRect> found;
    QList<xcb_window_t> ancestors;
    walk(client.connection, client.root, ancestors, [&](xcb_window_t window, const QList<xcb_window_t>& above) {
        if (found || processOf(window) != own || !isViewable(client.connection, window))
            return;
        for (const xcb_window_t ancestor : above)
            if (processOf(ancestor) == tray) {
                found = screenRect(client.connection, client.root, window);
                return;
            }
    });
    return found;
}

bool TrayApplicationRun::hasKeyboardFocus()
{
    if (!application)
        return false;
    auto* focus = xcb_get_input_focus_reply(client.connection, xcb_get_input_focus(client.connection), nullptr);
    const xcb_window_t window = focus ? focus->focus : XCB_NONE;
    std::free(focus);
    return window != XCB_NONE && window != XCB_INPUT_FOCUS_POINTER_ROOT &&
        processOf(window) == qint32(application->processId());
}

bool TrayApplicationRun::coversScreen()
{
    if (!application)
        return false;
    const qint32 own = qint32(application->processId());
    bool covered = false;
    QList<xcb_window_t> ancestors;
    walk(client.connection, client.root, ancestors, [&](xcb_window_t window, const QList<xcb_window_t>&) {
        if (covered || processOf(window) != own || !isViewable(client.connection, window))
            return;
        const auto rect = screenRect(client.connection, client.root, window);
        covered = rect && rect->width() >= RealDesktop::screenWidth && rect->height() >= RealDesktop::screenHeight;
    });
    return covered;
}

int TrayApplicationRun::shownWindowCount()
{
    if (!application)
        return 0;
    const qint32 own = qint32(application->processId());
    int shown = 0;
    QList<xcb_window_t> ancestors;
    walk(client.connection, client.root, ancestors, [&](xcb_window_t window, const QList<xcb_window_t>&) {
        if (processOf(window) == own && isViewable(client.connection, window))
            ++shown;
    });
    return shown;
}

std::optional<QRect> TrayApplicationRun::windowTitled(const QString& title)
{
    const std::optional<xcb_window_t> window = windowIDTitled(title);
    if (!window)
        return std::nullopt;
    return screenRect(client.connection, client.root, *window);
}

std::optional<xcb_window_t> TrayApplicationRun::windowIDTitled(const QString& title)
{
    if (!application)
        return std::nullopt;
    const qint32 own = qint32(application->processId());
    const xcb_atom_t nameAtom = client.atom("_NET_WM_NAME");
    const xcb_atom_t utf8 = client.atom("UTF8_STRING");
    std::optional<xcb_window_t> found;
    QList<xcb_window_t> ancestors;
    walk(client.connection, client.root, ancestors, [&](xcb_window_t window, const QList<xcb_window_t>&) {
        if (found || processOf(window) != own || !isViewable(client.connection, window))
            return;
        const auto reply = xcb_get_property_reply(
            client.connection, xcb_get_property(client.connection, 0, window, nameAtom, utf8, 0, 256), nullptr);
        if (!reply)
            return;
        const QString name = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                               xcb_get_property_value_length(reply));
        free(reply);
        if (name == title)
            found = window;
    });
    return found;
}

bool TrayApplicationRun::isGrabbed(const GrabbedChord& chord)
{
    const std::uint8_t keycode = client.keycodeOf(chord.keysym);
    if (keycode == 0)
        return false;
    // The probe's own grab goes in the same breath as it came: held across a round trip, it
    // could be what the application finds there, and then it would never register the chord.
    // Letting go of a grab this client does not hold does nothing.
    const auto cookie = xcb_grab_key_checked(client.connection, 0, client.root, chord.modifiers, keycode,
                                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_ungrab_key(client.connection, keycode, client.root, chord.modifiers);
    xcb_generic_error_t* error = xcb_request_check(client.connection, cookie);
    const bool takenByAnother = error && error->error_code == XCB_ACCESS;
    free(error);
    return takenByAnother;
}

bool TrayApplicationRun::isButtonGrabbed(std::uint8_t button)
{
    // As for keys: the probe's grab never outlasts the request after it.
    const auto cookie =
        xcb_grab_button_checked(client.connection, 0, client.root, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC,
                                XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, button, XCB_MOD_MASK_ANY);
    xcb_ungrab_button(client.connection, button, client.root, XCB_MOD_MASK_ANY);
    xcb_generic_error_t* error = xcb_request_check(client.connection, cookie);
    const bool takenByAnother = error && error->error_code == XCB_ACCESS;
    free(error);
    return takenByAnother;
}

std::optional<qint64> TrayApplicationRun::residentKilobytes() const
{
    if (!application)
        return std::nullopt;
    QFile status(QStringLiteral("/proc/%1/status").arg(application->processId()));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return std::nullopt;
}

QImage grabScreen(X11TestClient& client)
{
    const auto reply = xcb_get_image_reply(client.connection,
                                           xcb_get_image(client.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, client.root, 0,
                                                         0, RealDesktop::screenWidth, RealDesktop::screenHeight, ~0u),
                                           nullptr);
    if (!reply)
        return {};
    const QImage image(xcb_get_image_data(reply), RealDesktop::screenWidth, RealDesktop::screenHeight,
                       QImage::Format_RGB32);
    QImage copy = image.copy();
    free(reply);
    return copy;
}

} // namespace quorvel::test
