#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace quorvel::test {

// Pages served on the loopback interface, as web sites serve them. A page stands under its
// path ("/chat"), or under its host and path ("claude.ai/chat") for a browser that asks
// through this server as its proxy ("GET http://claude.ai/chat HTTP/1.1"), so that it can
// stand where a chat service stands. Anything else is not found.
class LocalSite {
public:
    explicit LocalSite(QHash<QString, QByteArray> pages)
        : pages(std::move(pages))
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(*socket); });
            }
        });
    }
    quint16 port() const { return server.serverPort(); }
    // "http://127.0.0.1:<port>" followed by `path`.
    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path); }

    // What a Firefox profile's user.js needs to go through this site as its proxy for every
    // address.
    QByteArray firefoxProxyPrefs() const
    {
        return QStringLiteral("user_pref(\"network.proxy.type\", 1);\n"
                              "user_pref(\"network.proxy.http\", \"127.0.0.1\");\n"
                              "user_pref(\"network.proxy.http_port\", %1);\n"
                              "user_pref(\"network.proxy.no_proxies_on\", \"\");\n"
                              "user_pref(\"dom.security.https_first\", false);\n"
                              "user_pref(\"network.captive-portal-service.enabled\", false);\n"
                              "user_pref(\"network.connectivity-service.enabled\", false);\n")
            .arg(port())
            .toUtf8();
    }

private:
    void answer(QTcpSocket& socket)
    {
        socket.setProperty("request", socket.property("request").toByteArray() + socket.readAll());
        const QByteArray request = socket.property("request").toByteArray();
        if (!request.contains("\r\n\r\n"))
            return;
        const QUrl target(QString::fromLatin1(request.split(' ').value(1)));
        const QByteArray page = pages.value(target.host() + target.path());
        socket.write((page.isEmpty() ? QByteArray("HTTP/1.1 404 Not Found\r\n") : QByteArray("HTTP/1.1 200 OK\r\n")) +
                     "Content-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                     QByteArray::number(page.size()) + "\r\n\r\n" + page);
        socket.disconnectFromHost();
    }

    QHash<QString, QByteArray> pages;
    QTcpServer server;
};

} // namespace quorvel::test
