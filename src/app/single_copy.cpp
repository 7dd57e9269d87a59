#include "app/single_copy.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <sys/socket.h>
#include <unistd.h>

namespace quorvel {

namespace {

// Waits of the start-up handshake. They block on purpose: nothing else of the
// application exists yet, and a copy that forwards must be gone before it makes any.
constexpr int connectWaitMs = 1000;
constexpr int writeWaitMs = 2000;
constexpr int lockWaitMs = 5000;
// No start line of ours comes near this; a larger message is not from a copy of ours.
constexpr qint64 largestMessage = 256 * 1024;

// Only the same user may hand arguments (links that start captures) to this copy.
bool isSameUser(const QLocalSocket& socket)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    const auto descriptor = static_cast<int>(socket.socketDescriptor());
    if (getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == getuid();
}

} // namespace

SingleCopy::SingleCopy(QString folder, QObject* parent)
    : QObject(parent)
    , folder(std::move(folder))
{
}

SingleCopy::~SingleCopy() = default;

QString SingleCopy::runtimeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString SingleCopy::socketPath() const
{
    return QDir(folder).filePath(QStringLiteral("quorvel.socket"));
}

SingleCopy::Role SingleCopy::claim(const QStringList& arguments)
{
    QDir().mkpath(folder);
    // Two copies started together would both find no listener and both listen; the
    // lock lets one of them finish becoming the first before the other looks.
    QLockFile lock(QDir(folder).filePath(QStringLiteral("quorvel.socket.lock")));
    lock.tryLock(lockWaitMs);
    if (forward(arguments))
        return Role::forwarded;
    listen();
    return Role::first;
}

bool SingleCopy::forward(const QStringList& arguments)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(connectWaitMs))
        return false;
    const auto message = QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact) + '\n';
    socket.write(message);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(writeWaitMs))
            break;
    socket.disconnectFromServer();
    return true;
}

bool SingleCopy::listen()
{
    // Nobody answered, so a socket file there is left from a copy that ended badly.
    QLocalServer::removeServer(socketPath());
    server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server.get(), &QLocalServer::newConnection, this, &SingleCopy::accept);
    if (server->listen(socketPath()))
        return true;
    qWarning("Other copies cannot reach this one: %s", qPrintable(server->errorString()));
    server.reset();
    return false;
}

void SingleCopy::accept()
{
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!isSameUser(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        read(socket);
    }
}

void SingleCopy::read(QLocalSocket* socket)
{
    if (socket->bytesAvailable() > largestMessage) {
        socket->abort();
        return;
    }
    if (!socket->canReadLine())
        return;
    const auto document = QJsonDocument::fromJson(socket->readLine());
    socket->disconnectFromServer();
    if (!document.isArray())
        return;
    QStringList arguments;
    for (const auto& value : document.array())
        arguments.append(value.toString());
    Q_EMIT argumentsReceived(arguments);
}

} // namespace quorvel
