#include "platform/linux/accessibility_bus_check.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

namespace quorvel {

namespace {

const QString busService = QStringLiteral("org.a11y.Bus");
constexpr int answerWait = 1000; // milliseconds

} // namespace

AccessibilityBusProblem accessibilityBusProblem()
{
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected())
        return AccessibilityBusProblem::noSessionBus;
    const auto askBus = [&session](const QString& method, const QVariantList& arguments = {}) {
        QDBusMessage question = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                               QStringLiteral("/org/freedesktop/DBus"),
                                                               QStringLiteral("org.freedesktop.DBus"), method);
        question.setArguments(arguments);
        return session.call(question, QDBus::Block, answerWait);
    };
    const QDBusReply<bool> running = askBus(QStringLiteral("NameHasOwner"), {busService});
    const QDBusReply<QStringList> startable = askBus(QStringLiteral("ListActivatableNames"));
    const bool provided =
        (running.isValid() && running.value()) || (startable.isValid() && startable.value().contains(busService));
    if (!provided)
        return AccessibilityBusProblem::notInstalled;
    // Asking for its address starts it where it is only installed.
    const QDBusReply<QString> address =
        session.call(QDBusMessage::createMethodCall(busService, QStringLiteral("/org/a11y/bus"), busService,
                                                    QStringLiteral("GetAddress")),
                     QDBus::Block, answerWait);
    if (!address.isValid() || address.value().isEmpty())
        return AccessibilityBusProblem::notRunning;
    const QString probe = QStringLiteral("quorvel-accessibility-probe");
    const bool reached = QDBusConnection::connectToBus(address.value(), probe).isConnected();
    QDBusConnection::disconnectFromBus(probe);
    return reached ? AccessibilityBusProblem::none : AccessibilityBusProblem::notRunning;
}

} // namespace quorvel
