#include "review/flight/flight_window.h"

#include "panels/panel/window_marks.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace quorvel {

namespace {

class SnapshotWindow final : public QWidget {
public:
    explicit SnapshotWindow(QImage picture)
        : QWidget(nullptr,
                  Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput |
                      Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint)
        , picture(std::move(picture))
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setWindowLevel(this, WindowLevel::tooltip);
        setWindowIdentifier(this, notCapturedIdentifier());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), picture);
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.5f), 1));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QImage picture;
};

class FlightWindow final : public FlightSurface {
public:
    void show(const QRectF& shownOver, const QImage& picture) override
    {
        area = shownOver;
        window = std::make_unique<SnapshotWindow>(picture);
    }

    void draw(const FlightCurve::Frame& frame) override
    {
        if (!window)
            return;
        const QRect placed = frame.rect.translated(area.topLeft()).toAlignedRect();
        if (placed.isEmpty())
            return window->hide();
        window->setGeometry(placed);
        window->setWindowOpacity(frame.opacity);
        if (!window->isVisible())
            window->show();
        window->update();
    }

    void close() override { window.reset(); }

private:
    QRectF area;
    std::unique_ptr<SnapshotWindow> window;
};

} // namespace

std::unique_ptr<FlightSurface> makeFlightWindow()
{
    return std::make_unique<FlightWindow>();
}

} // namespace quorvel
