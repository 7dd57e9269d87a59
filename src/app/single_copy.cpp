#include "app/single_copy.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QThread>

#include <cerrno>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace {

// Waits of the start-up handshake. They block on purpose: nothing else of the
// application exists yet, and a copy that forwards must be gone before it makes any.
constexpr int connectWaitMs = 1000;
constexpr int writeWaitMs = 2000;
constexpr int lockWaitMs = 5000;
constexpr int lockPollMs = 100;
// A copy started apart has to come up far enough to listen; sanitized builds on a busy
// machine take seconds.
constexpr int firstCopyWaitMs = 30000;
// No start line of ours comes near this; a larger message is not from a copy of ours.
constexpr qint64 largestMessage = 1024 * 1024;

const QString socketName = QStringLiteral("quorvel.socket");
const QString lockName = QStringLiteral("quorvel.socket.lock");

// Only the same user may hand arguments (links that start captures) to a copy, and a
// copy hands them only to a listener of the same user.
bool isSameUser(const QLocalSocket& socket)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    const auto descriptor = static_cast<int>(socket.socketDescriptor());
    if (getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == getuid();
}

// A folder for the copy's socket under the user's cache folder, made for the user alone.
QString cacheFolder()
{
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
        cache = QDir::home().filePath(QStringLiteral(".cache"));
    QDir().mkpath(cache);
    const QString folder = QDir(cache).filePath(QStringLiteral("quorvel-runtime"));
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    // A folder of the user's own that a wider umask or a hand made too open is closed.
    struct stat status { };
    if (::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == getuid())
        ::chmod(path.constData(), 0700);
    return SingleCopy::isPrivateFolder(folder) ? folder : QString();
}

} // namespace

SingleCopy::SingleCopy(QString folder, QObject* parent)
    : QObject(parent)
    , folder(std::move(folder))
{
}

SingleCopy::~SingleCopy() = default;

bool SingleCopy::isPrivateFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    struct stat status { };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode) && status.st_uid == getuid() && (status.st_mode & 077) == 0;
}

QString SingleCopy::privateFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime))
        return runtime;
    return cacheFolder();
}

QString SingleCopy::socketPath() const
{
    return QDir(folder).filePath(socketName);
}

SingleCopy::Role SingleCopy::claim(const QStringList& arguments, const std::function<bool()>& startFirstCopy)
{
    if (!isPrivateFolder(folder)) {
        reason = folder.isEmpty()
            ? QStringLiteral("There is no folder that only you can use for Quorvel's socket (set XDG_RUNTIME_DIR, "
                             "or make your home folder writable).")
            : QStringLiteral("%1 is not a folder that only you can use, so Quorvel does not listen there.").arg(folder);
        return Role::unreachable;
    }
    lock = std::make_unique<QLockFile>(QDir(folder).filePath(lockName));
    // The first copy holds the lock for as long as it runs: only a lock whose process is
    // gone is stale, never one that is merely old.
    lock->setStaleLockTime(0);

    if (forward(arguments)) {
        lock.reset();
        return Role::forwarded;
    }
    if (startFirstCopy && lock->tryLock(0)) {
        // Nobody runs: the first copy starts apart and gets the arguments once it listens.
        lock->unlock();
        if (startFirstCopy() && forwardWithin(arguments, firstCopyWaitMs)) {
            lock.reset();
            return Role::forwarded;
        }
    }

    // Two copies started together would both find no listener; the lock lets one of them
    // become the first while the other keeps knocking until it listens.
    const QDeadlineTimer deadline(lockWaitMs);
    for (;;) {
        if (forward(arguments)) {
            lock.reset();
            return Role::forwarded;
        }
        if (lock->tryLock(lockPollMs)) {
            listen();
            return Role::first;
        }
        if (deadline.hasExpired())
            break;
    }
    lock.reset();
    reason = QStringLiteral("Quorvel is already running, but it does not answer at %1.").arg(socketPath());
    return Role::unreachable;
}

bool SingleCopy::forwardWithin(const QStringList& arguments, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!forward(arguments)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(lockPollMs);
    }
    return true;
}

bool SingleCopy::forward(const QStringList& arguments)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(connectWaitMs))
        return false;
    if (!isSameUser(socket)) {
        socket.abort();
        return false;
    }
    const auto message = QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact) + '\n';
    socket.write(message);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(writeWaitMs))
            break;
    socket.disconnectFromServer();
    return true;
}

void SingleCopy::clearSocketPath() const
{
    // This copy holds the lock and nobody answered, so a socket at the path is left from a
    // copy that ended badly, and an empty folder holds nothing. Anything else may be
    // someone's: it is set aside beside it, in this private folder, and kept. A rename
    // moves a link itself, never what it points to.
    const QByteArray path = QFile::encodeName(socketPath());
    struct stat status { };
    if (::lstat(path.constData(), &status) != 0)
        return;
    if (S_ISSOCK(status.st_mode) && ::unlink(path.constData()) == 0)
        return;
    if (S_ISDIR(status.st_mode) && ::rmdir(path.constData()) == 0)
        return;
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const QString aside = QDir(folder).filePath(socketName + QStringLiteral(".set-aside-") + stamp);
    if (::rename(path.constData(), QFile::encodeName(aside).constData()) == 0)
        qWarning("What blocked this copy's socket was set aside as %s", qPrintable(aside));
}

bool SingleCopy::listen()
{
    clearSocketPath();
    const QString path = socketPath();
    server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server.get(), &QLocalServer::newConnection, this, &SingleCopy::accept);
    if (server->listen(path))
        return true;
    // Still the only copy (it holds the lock); later ones are told it cannot be reached.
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

bool SingleCopy::startDetachedCopy()
{
    QProcess copy;
    copy.setProgram(QCoreApplication::applicationFilePath());
    copy.setStandardInputFile(QProcess::nullDevice());
    copy.setStandardOutputFile(QProcess::nullDevice());
    copy.setStandardErrorFile(QProcess::nullDevice());
    return copy.startDetached();
}

} // namespace quorvel
