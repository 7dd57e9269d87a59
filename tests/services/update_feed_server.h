#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

namespace quorvel::test {

// A small HTTP/1.1 server on 127.0.0.1 for the update tests: serves files from memory,
// answers any status, redirects, sends bodies with or without a length, or hangs.
class UpdateFeedServer final : public QObject {
    Q_OBJECT
public:
    struct Response {
        int status = 200;
        QByteArray body;
        QString location; // a redirect's target
        bool announceLength = true; // without: the body ends when the connection closes
        bool hang = false; // take the request and never answer
    };

    UpdateFeedServer();

    bool listening() const { return server.isListening(); }
    QUrl url(const QString& path) const;
    void serve(const QString& path, Response response);
    void serveFile(const QString& path, const QByteArray& body) { serve(path, Response{200, body, {}, true, false}); }

    // Paths requested so far, in order.
    const QStringList& requests() const { return seen; }

private:
    void answer(QTcpSocket* socket);

    QTcpServer server;
    QMap<QString, Response> responses;
    QStringList seen;
};

} // namespace quorvel::test
