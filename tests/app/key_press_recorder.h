#pragma once

#include <QByteArray>
#include <QList>

#include <xcb/xcb.h>

#include <cstdint>

namespace quorvel::test {

// A witness of typing: every key the X server takes, from a keyboard or the test extension,
// whichever window it goes to. It reads the server's raw key events, which every client
// may watch and no grab hides.
class KeyPressRecorder {
public:
    explicit KeyPressRecorder(const QByteArray& display);
    ~KeyPressRecorder();
    KeyPressRecorder(const KeyPressRecorder&) = delete;
    KeyPressRecorder& operator=(const KeyPressRecorder&) = delete;

    // False when the server has no input extension recent enough to tell raw keys.
    bool isRecording() const { return recording; }

    // The key codes pressed since the last call, in order; the server has sent every press
    // it took before this call.
    QList<std::uint8_t> takePresses();

private:
    xcb_connection_t* const connection;
    std::uint8_t inputOpcode = 0;
    bool recording = false;
};

} // namespace quorvel::test
