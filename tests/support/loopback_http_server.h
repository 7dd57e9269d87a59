#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

#include <chrono>

class QTcpSocket;

namespace quorvel::test {

// An HTTP/1.1 server on 127.0.0.1 (a free port) for tests of the application's network
// code: it records every request it reads whole and answers each as told: any status, no
// answer at all (the client hangs until it gives up), or a closed connection. It serves
// on the thread that made it, which must run an event loop while the client waits;
// `waitForRequests` turns that loop.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray path; // with its query, as sent
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;

        QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    };

    enum class Answer {
        status, // a response with `status` and `body`
        hang, // reads the request and never answers
        close, // reads the request and closes the connection without a word
    };

    explicit LoopbackHttpServer(QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    // "http://127.0.0.1:<port>" followed by `path`.
    QUrl url(const QString& path = {}) const;
    quint16 port() const { return server.serverPort(); }

    // How the following requests are answered; 200 with an empty body at first.
    void answerWith(int status, QByteArray body = {});
    void hang() { answer = Answer::hang; }
    void closeConnections() { answer = Answer::close; }

    const QList<Request>& requests() const { return received; }
    // Turns the event loop until `count` requests have come in all, or `timeout` passed.
    bool waitForRequests(qsizetype count, std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // A port on 127.0.0.1 that nothing listens on, so connecting to it is refused.
    static quint16 closedPort();

Q_SIGNALS:
    void requestReceived();

private:
    void accept();
    void read(QTcpSocket* socket);
    void respond(QTcpSocket* socket);

    QTcpServer server;
    Answer answer = Answer::status;
    int status = 200;
    QByteArray responseBody;
    QMap<QTcpSocket*, QByteArray> pending;
    QList<Request> received;
};

} // namespace quorvel::test
