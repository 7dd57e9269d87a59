#pragma once

#include <QByteArray>
#include <QProcess>
#include <QSize>

namespace quorvel::test {

// A private X server (Xvfb) for one test, with no window manager: for what an X11
// backend does on a bare server. `display()` is empty when Xvfb could not start.
class BareXServer {
public:
    explicit BareXServer(QSize screen = {1024, 768});
    ~BareXServer();
    BareXServer(const BareXServer&) = delete;
    BareXServer& operator=(const BareXServer&) = delete;

    QByteArray display() const { return displayName; }
    // Ends the server, as when the display goes away under a running client.
    void stop();

private:
    QProcess server;
    QByteArray displayName;
};

} // namespace quorvel::test
