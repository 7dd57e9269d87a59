#include "support/bare_x_server.h"

#include <QStandardPaths>

namespace quorvel::test {

BareXServer::BareXServer(QSize screen)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty())
        return;
    server.start(program,
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                  QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
    // Xvfb writes its display number once it accepts clients.
    while (server.waitForReadyRead(10000) && !server.canReadLine()) { }
    const QByteArray number = server.readLine().trimmed();
    if (!number.isEmpty())
        displayName = ':' + number;
}

BareXServer::~BareXServer()
{
    stop();
}

void BareXServer::stop()
{
    server.terminate();
    server.waitForFinished(10000);
}

} // namespace quorvel::test
