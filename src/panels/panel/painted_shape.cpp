#include "panels/panel/painted_shape.h"

#include "platform/linux/x11/x11_compositing.h"

#include <QEvent>
#include <QImage>
#include <QScopedValueRollback>
#include <QWidget>

namespace quorvel {

namespace {

constexpr int halfOpaque = 128;

// The runs of half-opaque pixels on row `y`, as x ranges [first, last].
QList<std::pair<int, int>> paintedRuns(const QImage& picture, int y)
{
    QList<std::pair<int, int>> runs;
    const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    int start = -1;
    for (int x = 0; x <= picture.width(); ++x) {
        const bool painted = x < picture.width() && qAlpha(row[x]) >= halfOpaque;
        if (painted && start < 0)
            start = x;
        else if (!painted && start >= 0) {
            runs.append({start, x - 1});
            start = -1;
        }
    }
    return runs;
}

// Takes the window's shape again when it shows or its content changes size.
class PaintedShapeKeeper final : public QObject {
public:
    PaintedShapeKeeper(QWidget* window, QWidget* content, std::function<bool()> blends)
        : QObject(window)
        , window(window)
        , content(content)
        , blends(std::move(blends))
    {
        window->installEventFilter(this);
        if (content != window)
            content->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window's show comes before it is mapped, so its first frame is shaped.
        if ((watched == window && event->type() == QEvent::Show) ||
            (watched == content && event->type() == QEvent::Resize && window->isVisible()))
            refresh();
        return false;
    }

private:
    void refresh()
    {
        if (blends() || window->size().isEmpty()) {
            if (shaped)
                window->clearMask();
            shaped = false;
            return;
        }
        // Rendering first delivers the resizes still pending, which would ask again.
        if (shaping)
            return;
        const QScopedValueRollback<bool> busy(shaping, true);
        QImage picture(window->size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        window->render(&picture, QPoint(), QRegion(),
                       QWidget::RenderFlags(QWidget::DrawChildren | QWidget::IgnoreMask));
        window->setMask(paintedRegion(picture));
        shaped = true;
    }

    QWidget* window;
    QWidget* content;
    std::function<bool()> blends;
    bool shaped = false;
    bool shaping = false;
};

} // namespace

QRegion paintedRegion(const QImage& picture)
{
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    QRegion region;
    // Rows with the same runs make one band, so a rounded card costs a few rectangles per
    // corner row and one band for its straight sides.
    QList<std::pair<int, int>> bandRuns;
    int bandTop = 0;
    const auto closeBand = [&](int bottom) {
        for (const auto& [first, last] : bandRuns)
            region += QRect(QPoint(first, bandTop), QPoint(last, bottom - 1));
    };
    for (int y = 0; y < pixels.height(); ++y) {
        QList<std::pair<int, int>> runs = paintedRuns(pixels, y);
        if (y > 0 && runs == bandRuns)
            continue;
        closeBand(y);
        bandRuns = std::move(runs);
        bandTop = y;
    }
    closeBand(pixels.height());
    return region;
}

void keepPaintedShape(QWidget* window, QWidget* content, std::function<bool()> translucencyBlends)
{
    new PaintedShapeKeeper(window, content ? content : window,
                           translucencyBlends ? std::move(translucencyBlends) : &qtWindowsBlendTranslucency);
}

} // namespace quorvel
