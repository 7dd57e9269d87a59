#include "capture/page/page_finder.h"

#include "platform/screens.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorvel {

namespace {

using namespace std::chrono_literals;

constexpr double minimumWidth = 120;
constexpr double minimumHeight = 80;
constexpr int maxAncestors = 40;
constexpr int changeTolerance = 8;

std::optional<AXElement> elementAttribute(Accessibility& accessibility, const AXElement& element, const QString& name)
{
    const std::optional<AXValue> value = accessibility.attribute(element, name);
    if (!value || !std::holds_alternative<AXElement>(*value) || std::get<AXElement>(*value).isNull())
        return std::nullopt;
    return std::get<AXElement>(*value);
}

bool isScrollArea(Accessibility& accessibility, const AXElement& element)
{
    const std::optional<AXValue> role = accessibility.attribute(element, QStringLiteral("AXRole"));
    return role && std::holds_alternative<QString>(*role) && std::get<QString>(*role) == QStringLiteral("AXScrollArea");
}

QImage reduced(const QImage& picture)
{
    const int width = std::max(picture.width() / 4, 1);
    const int height = std::max(picture.height() / 4, 1);
    return picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= changeTolerance && std::abs(qGreen(a) - qGreen(b)) <= changeTolerance &&
        std::abs(qBlue(a) - qBlue(b)) <= changeTolerance;
}

// The first and one past the last marked index; none when the span is under `minimum`.
std::optional<std::pair<int, int>> markedSpan(const std::vector<bool>& marks, int minimum)
{
    const auto first = std::find(marks.begin(), marks.end(), true);
    if (first == marks.end())
        return std::nullopt;
    const auto last = std::find(marks.rbegin(), marks.rend(), true);
    const int start = static_cast<int>(first - marks.begin());
    const int end = static_cast<int>(marks.rend() - last);
    if (end - start < minimum)
        return std::nullopt;
    return std::pair(start, end);
}

QPointF qtPoint(QPointF point, const Screens& screens)
{
    return toQtGlobal(point, screens);
}

} // namespace

std::optional<QRect> scrolledRegion(const QImage& before, const QImage& after, int minSpan)
{
    if (before.isNull() || before.size() != after.size())
        return std::nullopt;
    const QImage a = reduced(before);
    const QImage b = reduced(after);
    if (a.isNull() || b.isNull())
        return std::nullopt;
    const int w4 = a.width();
    const int h4 = a.height();

    std::vector<bool> rowMarks(static_cast<std::size_t>(h4), false);
    std::vector<bool> columnMarks(static_cast<std::size_t>(w4), false);
    for (int y = 0; y < h4; ++y) {
        for (int x = 0; x < w4; ++x) {
            if (!near(a.pixel(x, y), b.pixel(x, y))) {
                rowMarks[static_cast<std::size_t>(y)] = true;
                columnMarks[static_cast<std::size_t>(x)] = true;
            }
        }
    }
    const auto rows = markedSpan(rowMarks, h4 / 6);
    if (!rows)
        return std::nullopt;
    auto columns = markedSpan(columnMarks, w4 / 6);
    if (!columns)
        return std::nullopt;
    auto [start, end] = *columns;

    // A scroll bar that appears at the right edge while the page moves is not the page.
    const int k1 = w4 < 100 ? 1 : w4 / 100;
    const int k3 = 3 * w4 < 100 ? 1 : 3 * w4 / 100;
    if (end >= w4 - k1) {
        int strip = 0;
        while (end - 1 - strip >= 0 && columnMarks[static_cast<std::size_t>(end - 1 - strip)])
            ++strip;
        int gap = 0;
        while (end - 1 - strip - gap >= 0 && !columnMarks[static_cast<std::size_t>(end - 1 - strip - gap)])
            ++gap;
        const int following = end - 1 - strip - gap;
        if (following >= 0 && strip <= k3 && gap >= k1 && following + 1 - start >= w4 / 6)
            end = following + 1;
    }

    const auto blank = [&](int x) {
        const QRgb topA = a.pixel(x, rows->first);
        const QRgb topB = b.pixel(x, rows->first);
        for (int y = rows->first; y < rows->second; ++y)
            if (!near(a.pixel(x, y), topA) || !near(b.pixel(x, y), topB))
                return false;
        return true;
    };
    const int unwidenedEnd = end;
    while (start > 0 && blank(start - 1))
        --start;
    while (end < w4 && blank(end))
        ++end;

    const int margin = (minSpan + 3) / 4;
    if (margin > 0) {
        int cutEnd = end;
        if (end >= w4)
            cutEnd = end - margin;
        else if (end > unwidenedEnd)
            cutEnd = std::max(unwidenedEnd, end - margin);
        const int widened = end - start;
        const int trimmed = cutEnd - start;
        if (widened < 2 ? trimmed > 0 : 2 * trimmed >= widened)
            end = cutEnd;
    }

    const int width = before.width();
    const int height = before.height();
    return QRect(start * width / w4, rows->first * height / h4, (end - start) * width / w4,
                 (rows->second - rows->first) * height / h4);
}

std::optional<PageMover> pageMoverFromAccessibility(const AXElement& application, QPointF point, const QRectF& area,
                                                    PageControls& controls)
{
    Accessibility& ax = controls.accessibility;
    std::optional<AXElement> element = ax.elementAtPosition(application, qtPoint(point, controls.screens));
    for (int examined = 0; element && examined < maxAncestors; ++examined) {
        const AXElement candidate = *element;
        element = elementAttribute(ax, candidate, QStringLiteral("AXParent"));
        if (!isScrollArea(ax, candidate))
            continue;
        const std::optional<AXElement> bar = elementAttribute(ax, candidate, QStringLiteral("AXVerticalScrollBar"));
        if (!bar || !ax.isAttributeSettable(*bar, QStringLiteral("AXValue")))
            continue;
        const std::optional<QRectF> frame = PageMover::axFrame(ax, candidate, controls.screens);
        if (!frame)
            continue;
        const QRectF visible = frame->intersected(area);
        if (visible.height() < minimumHeight || visible.width() < minimumWidth)
            continue;
        const std::optional<double> content = PageMover::axContentHeight(ax, candidate, controls.screens);
        if (!content || *content <= visible.height() + 4)
            continue;

        PageMover mover;
        mover.area = visible;
        const std::optional<QRectF> barFrame = PageMover::axFrame(ax, *bar, controls.screens);
        const QRectF barVisible = barFrame ? barFrame->intersected(area) : QRectF();
        if (barFrame && barVisible.left() > visible.center().x() && barVisible.left() < visible.right())
            mover.area.setWidth(barVisible.left() - visible.left());
        mover.bar = *bar;
        mover.scrollArea = candidate;
        mover.startValue = PageMover::axNumber(ax, *bar, QStringLiteral("AXValue"));
        if (barFrame && barVisible.width() > 0 && barVisible.bottom() > mover.area.top() &&
            mover.area.bottom() > barVisible.top()) {
            mover.rest = QPointF(
                barVisible.center().x(),
                (std::max(mover.area.top(), barVisible.top()) + std::min(mover.area.bottom(), barVisible.bottom())) /
                    2);
            mover.restsOnBar = true;
        } else {
            mover.rest = mover.area.center();
        }
        return mover;
    }
    return std::nullopt;
}

std::optional<PageMover> pageMoverFromScrollDiff(const QRectF& area, QPointF point, PageControls& controls,
                                                 const RectSnapshot& snapshot)
{
    const CaptureResult<QImage> first = snapshot(area);
    if (failureOf(first))
        return std::nullopt;
    const QImage before = std::get<QImage>(first);
    const double pixelsPerPoint = before.width() / area.width();
    const auto regionAfter = [&]() -> std::optional<QRect> {
        controls.wait(400ms); // a cancelled wait only shortens it
        const CaptureResult<QImage> after = snapshot(area);
        if (failureOf(after))
            return std::nullopt;
        return scrolledRegion(before, std::get<QImage>(after), static_cast<int>(16 * pixelsPerPoint));
    };

    movePointer(controls, point);
    controls.wait(250ms);
    // Exactly the region's height upwards, and then half of it downwards: notches of the
    // measured size are unknown yet, so the wheel turns by whole notches of the first guess.
    const double upwards = std::round(area.height());
    postWheel(controls, upwards, point, defaultPointsPerWheelClick);
    int notches = wheelClicks(upwards, defaultPointsPerWheelClick);
    std::optional<QRect> region = regionAfter();
    if (!region) {
        const double downwards = std::round(-0.5 * area.height());
        postWheel(controls, downwards, point, defaultPointsPerWheelClick);
        notches = wheelClicks(downwards, defaultPointsPerWheelClick); // the turn up moved nothing
        region = regionAfter();
    }
    if (!region)
        return std::nullopt;

    QRectF moved(area.left() + region->x() / pixelsPerPoint,
                 area.bottom() - (region->y() + region->height()) / pixelsPerPoint, region->width() / pixelsPerPoint,
                 region->height() / pixelsPerPoint);
    moved = QRectF(QPointF(std::floor(moved.left()), std::floor(moved.top())),
                   QPointF(std::ceil(moved.right()), std::ceil(moved.bottom())))
                .intersected(area);
    if (moved.height() < minimumHeight || moved.width() < minimumWidth)
        return std::nullopt;

    PageMover mover;
    mover.area = moved;
    mover.rest = moved.center();
    mover.startView = before.copy(static_cast<int>(std::lround((moved.left() - area.left()) * pixelsPerPoint)),
                                  static_cast<int>(std::lround((area.bottom() - moved.bottom()) * pixelsPerPoint)),
                                  static_cast<int>(std::lround(moved.width() * pixelsPerPoint)),
                                  static_cast<int>(std::lround(moved.height() * pixelsPerPoint)));
    mover.startViewNotches = notches;
    return mover;
}

std::optional<PageMover> findPageMover(qint32 processID, PageControls& controls, const RectSnapshot& snapshot)
{
    Accessibility& ax = controls.accessibility;
    const AXElement application = ax.applicationElement(processID);
    Accessibility::setMessagingTimeout(application, 200ms);
    std::optional<AXElement> window = elementAttribute(ax, application, QStringLiteral("AXFocusedWindow"));
    if (!window)
        window = elementAttribute(ax, application, QStringLiteral("AXMainWindow"));
    if (!window)
        return std::nullopt;
    Accessibility::setMessagingTimeout(*window, 200ms);
    const std::optional<QRectF> frame = PageMover::axFrame(ax, *window, controls.screens);
    if (!frame)
        return std::nullopt;
    const QList<ScreenInfo> screens = controls.screens.screens();
    const auto screen = std::find_if(screens.begin(), screens.end(),
                                     [&](const ScreenInfo& each) { return each.frame.contains(frame->center()); });
    if (screen == screens.end())
        return std::nullopt;
    const QRectF visible = frame->intersected(screen->frame);
    if (visible.width() < minimumWidth || visible.height() < minimumHeight)
        return std::nullopt;
    const QPointF pointer = controls.screens.mouseLocation();
    const QPointF point = visible.contains(pointer) ? pointer : visible.center();

    std::optional<PageMover> mover = pageMoverFromAccessibility(application, point, visible, controls);
    if (!mover)
        mover = pageMoverFromScrollDiff(visible, point, controls, snapshot);
    if (mover)
        mover->window = PageWindow{*frame, processID};
    return mover;
}

} // namespace quorvel
