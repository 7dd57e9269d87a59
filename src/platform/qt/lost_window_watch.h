#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace quorvel {

// Tells when another program destroys the native window of one of our windows. Any X
// client may (`xdotool windowclose`, a pager's "kill"), and Qt goes on believing the
// window is shown, so it could never show again. Qt's native events elsewhere than on
// X11 carry nothing this watches for, and it stays silent there.
class LostWindowWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    // Lives as long as `window`. `lost` runs once, on the next turn of the event loop after
    // the native window went.
    LostWindowWatch(QWidget& window, std::function<void()> lost);
    ~LostWindowWatch() override;
    LostWindowWatch(const LostWindowWatch&) = delete;
    LostWindowWatch& operator=(const LostWindowWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<QWidget> window;
    std::function<void()> lost;
    bool reported = false;
};

} // namespace quorvel
