#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace quorvel {

// Lets only one copy of the application run for a user. The first copy holds a lock for
// as long as it runs and listens on a local socket, both in a folder that only the user
// can use; a later copy hands its arguments (links included) to it and is told to quit
// before it has made anything of its own.
class SingleCopy : public QObject {
    Q_OBJECT
public:
    enum class Role {
        first,
        forwarded,
        // Another copy runs but cannot be reached, or no private folder could be had:
        // this copy must end, and `problem` says why.
        unreachable,
    };

    // `folder` holds the socket and the lock; it must be the user's alone.
    explicit SingleCopy(QString folder, QObject* parent = nullptr);
    ~SingleCopy() override;

    // The folder of the running user's copy: the XDG runtime folder when only the user
    // can use it, else a folder of the application's own under the user's cache folder,
    // made for the user alone. Empty when neither can be had.
    static QString privateFolder();
    // A real folder (no link) that belongs to this user, with no rights for anyone else.
    static bool isPrivateFolder(const QString& path);

    // Becomes the first copy, or forwards `arguments` to the running one. A socket file
    // left behind by a copy that crashed is replaced. When there is no running copy and
    // `startFirstCopy` is given, it starts the first copy apart from this one and the
    // arguments go to that copy, so that whoever started this one does not wait for it.
    Role claim(const QStringList& arguments, const std::function<bool()>& startFirstCopy = {});

    // Starts this program again with no arguments, detached and with no terminal, so
    // that it keeps running when this process ends.
    static bool startDetachedCopy();

    QString socketPath() const;
    // The private folder of the running copy: the lock, the socket and the notes it keeps.
    QString privateFolderPath() const { return folder; }
    // Why the claim ended `unreachable`, in words for the user.
    QString problem() const { return reason; }

Q_SIGNALS:
    // The arguments a later copy was started with; the running copy comes forward.
    void argumentsReceived(const QStringList& arguments);

private:
    bool forward(const QStringList& arguments);
    bool forwardWithin(const QStringList& arguments, int milliseconds);
    void clearSocketPath() const;
    bool listen();
    void accept();
    void read(QLocalSocket* socket);

    QString folder;
    QString reason;
    std::unique_ptr<QLockFile> lock; // held by the first copy for as long as it runs
    std::unique_ptr<QLocalServer> server;
};

} // namespace quorvel
