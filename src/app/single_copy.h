#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;

namespace quorvel {

// Lets only one copy of the application run for a user. The first copy listens on a
// local socket in the user's runtime folder; a later copy hands its arguments (links
// included) to it and is told to quit before it has made anything of its own.
class SingleCopy : public QObject {
    Q_OBJECT
public:
    enum class Role { first, forwarded };

    // `folder` holds the socket and the lock that keeps two starting copies apart.
    explicit SingleCopy(QString folder, QObject* parent = nullptr);
    ~SingleCopy() override;

    // The folder of the running user's copy: the XDG runtime folder.
    static QString runtimeFolder();

    // Becomes the first copy, or forwards `arguments` to the running one. A socket file
    // left behind by a copy that crashed is replaced.
    Role claim(const QStringList& arguments);

    QString socketPath() const;

Q_SIGNALS:
    // The arguments a later copy was started with; the running copy comes forward.
    void argumentsReceived(const QStringList& arguments);

private:
    bool forward(const QStringList& arguments);
    bool listen();
    void accept();
    void read(QLocalSocket* socket);

    QString folder;
    std::unique_ptr<QLocalServer> server;
};

} // namespace quorvel
