#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <functional>

namespace quorvel {

// Whether the windows Qt shows are blended with what lies beneath them where they are
// translucent: on X11 only while a compositing manager owns the screen's "_NET_WM_CM_Sn"
// selection (asked over Qt's own connection); any other platform blends or draws nowhere.
bool qtWindowsBlendTranslucency();

// Tells when a compositing manager takes or lets go of the screen Qt shows on, from the X
// server's notices on Qt's own connection: a translucent window then turns black, or blends
// again. Silent on any other platform. Main thread.
class CompositingWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    // `changed` runs on the next turn of the event loop after each notice.
    explicit CompositingWatch(std::function<void()> changed, QObject* parent = nullptr);
    ~CompositingWatch() override;
    CompositingWatch(const CompositingWatch&) = delete;
    CompositingWatch& operator=(const CompositingWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void()> changed;
    std::uint32_t selection = 0;
    std::uint8_t noticeType = 0;
};

} // namespace quorvel
