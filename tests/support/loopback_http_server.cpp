#include "support/loopback_http_server.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

namespace quorvel::test {

namespace {

const QByteArray headerEnd = "\r\n\r\n";

// The request in `bytes` when all of it has come: its head and `Content-Length` bytes of
// body. None while more is to come.
std::optional<LoopbackHttpServer::Request> parseWhole(const QByteArray& bytes)
{
    const qsizetype end = bytes.indexOf(headerEnd);
    if (end < 0)
        return std::nullopt;
    const QList<QByteArray> lines = bytes.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    LoopbackHttpServer::Request request;
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const qsizetype length = request.header("content-length").toLongLong();
    const qsizetype bodyStart = end + headerEnd.size();
    if (bytes.size() - bodyStart < length)
        return std::nullopt;
    request.body = bytes.mid(bodyStart, length);
    return request;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(QObject* parent)
    : QObject(parent)
{
    connect(&server, &QTcpServer::newConnection, this, &LoopbackHttpServer::accept);
    if (!server.listen(QHostAddress::LocalHost, 0))
        qFatal("The loopback HTTP server could not listen: %s", qPrintable(server.errorString()));
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    for (auto* socket : pending.keys())
        socket->abort();
}

QUrl LoopbackHttpServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path));
}

void LoopbackHttpServer::answerWith(int newStatus, QByteArray body)
{
    answer = Answer::status;
    status = newStatus;
    responseBody = std::move(body);
}

bool LoopbackHttpServer::waitForRequests(qsizetype count, std::chrono::milliseconds timeout)
{
    QElapsedTimer clock;
    clock.start();
    while (received.size() < count && clock.elapsed() < timeout.count()) {
        QEventLoop loop;
        connect(this, &LoopbackHttpServer::requestReceived, &loop, &QEventLoop::quit);
        QTimer::singleShot(timeout - std::chrono::milliseconds(clock.elapsed()), &loop, &QEventLoop::quit);
        loop.exec();
    }
    return received.size() >= count;
}

quint16 LoopbackHttpServer::closedPort()
{
    // A port that was just free: bound, then released again.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LoopbackHttpServer::accept()
{
    while (auto* socket = server.nextPendingConnection()) {
        pending.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackHttpServer::read(QTcpSocket* socket)
{
    auto& bytes = pending[socket];
    bytes += socket->readAll();
    const auto request = parseWhole(bytes);
    if (!request)
        return;
    bytes.clear();
    received.append(*request);
    respond(socket);
    Q_EMIT requestReceived();
}

void LoopbackHttpServer::respond(QTcpSocket* socket)
{
    switch (answer) {
    case Answer::hang:
        return;
    case Answer::close:
        socket->abort();
        return;
    case Answer::status:
        break;
    }
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    if (status != 204)
        response += "Content-Type: text/plain\r\nContent-Length: " + QByteArray::number(responseBody.size()) + "\r\n";
    response += "Connection: close\r\n\r\n";
    if (status != 204)
        response += responseBody;
    socket->write(response);
    socket->disconnectFromHost();
}

} // namespace quorvel::test
