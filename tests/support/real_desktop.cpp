#include "support/real_desktop.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QStandardPaths>
#include <QThread>

#include <xcb/xcb.h>

#include <sys/prctl.h>

#include <csignal>
#include <cstdlib>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

std::unique_ptr<RealDesktop>& instance()
{
    static std::unique_ptr<RealDesktop> desktop;
    return desktop;
}

QString& failure()
{
    static QString reason;
    return reason;
}

// Reads the first line a freshly started daemon prints (its display number or bus address).
QByteArray firstLine(QProcess& process)
{
    const QDeadlineTimer deadline(10s);
    while (!process.canReadLine() && !deadline.hasExpired())
        if (!process.waitForReadyRead(int(deadline.remainingTime())))
            break;
    return process.readLine().trimmed();
}

bool windowManagerRuns(const QByteArray& display)
{
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    bool runs = false;
    if (!xcb_connection_has_error(connection)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        static const char name[] = "_NET_SUPPORTING_WM_CHECK";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
        if (atom && atom->atom != XCB_NONE) {
            // The check window names itself while its manager runs; one that quit leaves
            // the root naming a window that is gone.
            const auto checkWindowOf = [&](xcb_window_t window) -> xcb_window_t {
                xcb_get_property_reply_t* property = xcb_get_property_reply(
                    connection, xcb_get_property(connection, 0, window, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
                const xcb_window_t named = property && xcb_get_property_value_length(property) == 4
                    ? *static_cast<const xcb_window_t*>(xcb_get_property_value(property))
                    : XCB_NONE;
                std::free(property);
                return named;
            };
            const xcb_window_t named = checkWindowOf(root);
            runs = named != XCB_NONE && checkWindowOf(named) == named;
        }
        std::free(atom);
    }
    xcb_disconnect(connection);
    return runs;
}

} // namespace

RealDesktop* RealDesktop::shared()
{
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::unique_ptr<RealDesktop> desktop(new RealDesktop);
        if (desktop->start(failure())) {
            instance() = std::move(desktop);
            // Ends the session before the application object goes, while QProcess still works.
            qAddPostRoutine([] { instance().reset(); });
        }
    }
    return instance().get();
}

QString RealDesktop::unavailableReason()
{
    return failure();
}

RealDesktop::~RealDesktop()
{
    while (!applications.isEmpty())
        end(applications.last());
    for (auto it = daemons.rbegin(); it != daemons.rend(); ++it) {
        (*it)->terminate();
        if (!(*it)->waitForFinished(3000))
            (*it)->kill();
        (*it)->waitForFinished(3000);
        delete *it;
    }
}

QProcess* RealDesktop::startDaemon(const QString& program, const QStringList& arguments,
                                   const QProcessEnvironment& environment)
{
    auto* process = new QProcess;
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setStandardErrorFile(QProcess::nullDevice());
    // A test that crashes takes its session with it.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process->start(program, arguments);
    daemons.append(process);
    return process->waitForStarted(5000) ? process : nullptr;
}

bool RealDesktop::start(QString& reason)
{
    const QStringList needed = {QStringLiteral("Xvfb"), QStringLiteral("dbus-daemon"), QStringLiteral("openbox")};
    for (const QString& program : needed)
        if (QStandardPaths::findExecutable(program).isEmpty()) {
            reason = program + QStringLiteral(" is not installed (scripts/deps installs it)");
            return false;
        }
    const QString busLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
    if (!QFile::exists(busLauncher)) {
        reason = QStringLiteral("the accessibility bus (at-spi2-core) is not installed");
        return false;
    }

    home = QDir(QDir::tempPath()).filePath(QStringLiteral("real-desktop-home"));
    QDir().mkpath(home);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);

    QProcess* server = startDaemon(QStringLiteral("Xvfb"),
                                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                    QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(screenWidth).arg(screenHeight),
                                    QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")},
                                   environment);
    const QByteArray number = server ? firstLine(*server) : QByteArray();
    if (number.isEmpty()) {
        reason = QStringLiteral("Xvfb did not start");
        return false;
    }
    displayName = ':' + number;
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(displayName));

    QProcess* bus = startDaemon(
        QStringLiteral("dbus-daemon"),
        {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")}, environment);
    busAddress = bus ? firstLine(*bus) : QByteArray();
    if (busAddress.isEmpty()) {
        reason = QStringLiteral("the D-Bus session bus did not start");
        return false;
    }
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(busAddress));
    qputenv("DISPLAY", displayName);
    qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress);

    if (!startDaemon(busLauncher, {QStringLiteral("--launch-immediately")}, environment)) {
        reason = QStringLiteral("the accessibility bus launcher did not start");
        return false;
    }
    // Applications expose their accessibility trees once the bus says it is enabled, as it
    // does when an assistive tool runs.
    QDBusConnection connection =
        QDBusConnection::connectToBus(QString::fromLatin1(busAddress), QStringLiteral("quorvel-real-desktop"));
    QDBusMessage enable =
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    enable << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled")
           << QVariant::fromValue(QDBusVariant(true));
    bool enabled = false;
    waitUntil(
        [&] {
            enabled = connection.call(enable, QDBus::Block, 1000).type() == QDBusMessage::ReplyMessage;
            return enabled;
        },
        5s);
    QDBusConnection::disconnectFromBus(QStringLiteral("quorvel-real-desktop"));
    if (!enabled) {
        reason = QStringLiteral("the accessibility bus did not answer");
        return false;
    }

    sessionEnvironment = environment;
    if (!startWindowManager()) {
        reason = QStringLiteral("the openbox window manager did not start");
        return false;
    }
    return true;
}

bool RealDesktop::startWindowManager()
{
    if (windowManager && windowManager->state() != QProcess::NotRunning)
        return true;
    windowManager = startDaemon(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")}, sessionEnvironment);
    return windowManager && waitUntil([this] { return windowManagerRuns(displayName); });
}

void RealDesktop::stopWindowManager()
{
    if (!windowManager)
        return;
    windowManager->terminate();
    windowManager->waitForFinished(5000);
    waitUntil([this] { return !windowManagerRuns(displayName); }, std::chrono::seconds(5));
}

QProcessEnvironment RealDesktop::applicationEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(displayName));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(busAddress));
    environment.insert(QStringLiteral("GNOME_ACCESSIBILITY"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    environment.insert(QStringLiteral("GTK_THEME"), QStringLiteral("Adwaita"));
    // The test process itself draws offscreen; the applications it starts use the X server.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("NO_AT_BRIDGE"));
    return environment;
}

QProcess* RealDesktop::launch(const QString& program, const QStringList& arguments, const QProcessEnvironment& extra)
{
    if (QStandardPaths::findExecutable(program).isEmpty() && !QFile::exists(program))
        return nullptr;
    QProcessEnvironment environment = applicationEnvironment();
    for (const QString& key : extra.keys())
        environment.insert(key, extra.value(key));
    auto* application = new QProcess;
    application->setProcessEnvironment(environment);
    application->setStandardOutputFile(QProcess::nullDevice());
    // QUORVEL_TEST_APP_LOGS names a folder that keeps the error output of every launch, one
    // file a program, for finding out why a real-desktop test failed.
    const QString logs = qEnvironmentVariable("QUORVEL_TEST_APP_LOGS");
    application->setStandardErrorFile(logs.isEmpty()
                                          ? QProcess::nullDevice()
                                          : QDir(logs).filePath(QFileInfo(program).fileName() + QStringLiteral(".log")),
                                      QIODevice::Append);
    application->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    application->start(program, arguments);
    if (!application->waitForStarted(5000)) {
        delete application;
        return nullptr;
    }
    applications.append(application);
    return application;
}

void RealDesktop::end(QProcess* application)
{
    if (!applications.removeOne(application))
        return;
    application->terminate();
    if (!application->waitForFinished(3000))
        application->kill();
    application->waitForFinished(3000);
    delete application;
}

bool RealDesktop::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

} // namespace quorvel::test
