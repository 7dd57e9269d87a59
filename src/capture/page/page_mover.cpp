#include "capture/page/page_mover.h"

#include "capture/page/frame_matching.h"
#include "platform/event_poster.h"
#include "platform/scheduler.h"
#include "platform/screens.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSemaphore>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

using namespace std::chrono_literals;

const QString valueAttribute = QStringLiteral("AXValue");
// The way back goes in small turns with a pause between: Chromium drops part of a long
// run of notches that arrives at once (a turn of 17 lost up to 15 of them).
constexpr int restoreTurn = 5;
constexpr std::chrono::milliseconds restorePause = 50ms;
constexpr int maxTopRounds = 200;
constexpr int plainTolerance = 8;
// How often, and how many times at most, a page gliding after one notch is looked at.
constexpr std::chrono::milliseconds settleLook = 100ms;
constexpr int maxSettleLooks = 10;

bool sameView(const QImage& a, const QImage& b)
{
    return a.size() == b.size() && hashSimilarity(rowHashes(a), rowHashes(b)) >= 0.9;
}

bool plainColumn(const QImage& reduced, int x)
{
    const QRgb top = reduced.pixel(x, 0);
    for (int y = 1; y < reduced.height(); ++y) {
        const QRgb pixel = reduced.pixel(x, y);
        if (std::abs(qRed(pixel) - qRed(top)) > plainTolerance ||
            std::abs(qGreen(pixel) - qGreen(top)) > plainTolerance ||
            std::abs(qBlue(pixel) - qBlue(top)) > plainTolerance)
            return false;
    }
    return true;
}

} // namespace

std::function<bool(std::chrono::milliseconds)> schedulerPause(Scheduler& scheduler, std::function<bool()> cancelled)
{
    return [&scheduler, cancelled = std::move(cancelled)](std::chrono::milliseconds pause) {
        QCoreApplication* application = QCoreApplication::instance();
        if (application && QThread::currentThread() == application->thread()) {
            QEventLoop loop;
            scheduler.after(pause, &loop, [&loop] { loop.quit(); });
            loop.exec();
        } else if (application) {
            const auto over = std::make_shared<QSemaphore>();
            QMetaObject::invokeMethod(
                application, [&scheduler, pause, over] { scheduler.after(pause, [over] { over->release(); }); });
            over->acquire();
        }
        return !cancelled || !cancelled();
    };
}

void movePointer(PageControls& controls, QPointF point)
{
    controls.eventPoster.warpPointer(toQtGlobal(point, controls.screens));
}

int wheelClicks(double delta, double pointsPerWheelClick)
{
    const double notches = delta / std::max(pointsPerWheelClick, 1.0);
    if (notches < 0)
        return -std::max(1, static_cast<int>(std::floor(-notches)));
    return std::max(1, static_cast<int>(std::lround(notches)));
}

void postWheel(PageControls& controls, double delta, QPointF point, double pointsPerWheelClick)
{
    if (delta == 0)
        return;
    controls.eventPoster.postScrollWheel(wheelClicks(delta, pointsPerWheelClick), toQtGlobal(point, controls.screens));
}

std::optional<int> blankColumn(const QImage& picture, int marginPixels)
{
    if (picture.isNull())
        return std::nullopt;
    const int reducedWidth = std::max(picture.width() / 4, 1);
    const int reducedHeight = std::max(picture.height() / 4, 1);
    const QImage reduced = picture.scaled(reducedWidth, reducedHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                               .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (reduced.isNull())
        return std::nullopt;
    const int skip = (marginPixels + 3) / 4;
    const int end = std::max(reducedWidth - skip, skip);
    int bestStart = 0;
    int bestLength = 0;
    int runStart = 0;
    int runLength = 0;
    for (int x = skip; x < end; ++x) {
        if (plainColumn(reduced, x)) {
            if (runLength == 0)
                runStart = x;
            ++runLength;
            if (runLength > bestLength) {
                bestLength = runLength;
                bestStart = runStart;
            }
        } else {
            runLength = 0;
        }
    }
    if (bestLength < 2)
        return std::nullopt;
    return static_cast<int>(static_cast<qint64>(picture.width()) * (bestStart + bestLength / 2) / reducedWidth);
}

void PageMover::placeRest(const QImage& firstPicture)
{
    if (restsOnBar || area.width() <= 0)
        return;
    const double pixelsPerPoint = firstPicture.width() / area.width();
    const std::optional<int> x = blankColumn(firstPicture, static_cast<int>(24 * pixelsPerPoint));
    rest = x ? QPointF(area.left() + *x / pixelsPerPoint, area.center().y())
             : QPointF(area.left() + std::min(area.width() * 0.25, 6.0), area.center().y());
}

bool PageMover::atEnd(PageControls& controls) const
{
    if (bar.isNull())
        return false;
    const std::optional<double> value = axNumber(controls.accessibility, bar, valueAttribute);
    return value && *value >= 0.999;
}

void PageMover::scrollDown(PageControls& controls, double step)
{
    if (!bar.isNull() && !scrollArea.isNull()) {
        const std::optional<double> value = axNumber(controls.accessibility, bar, valueAttribute);
        const std::optional<double> content = axContentHeight(controls.accessibility, scrollArea, controls.screens);
        const std::optional<QRectF> frame = axFrame(controls.accessibility, scrollArea, controls.screens);
        if (value && content && frame && *content - frame->height() > 0) {
            const double scrollable = *content - frame->height();
            const double next = std::min(std::round(*value * scrollable + step) / scrollable, 1.0);
            controls.accessibility.setAttribute(bar, valueAttribute, next);
            return;
        }
    }
    movePointer(controls, rest);
    postWheel(controls, -step, rest, pointsPerWheelClick);
}

CaptureResult<PageMover::TopOutcome> PageMover::scrollToTop(PageControls& controls, const RegionShooter& shoot,
                                                            const ScrollingCapture::Stop& stop)
{
    QImage previous;
    if (!bar.isNull()) {
        const std::optional<double> value = axNumber(controls.accessibility, bar, valueAttribute);
        if (!value || *value <= 0.0001)
            return TopOutcome::atTop;
        CaptureResult<QImage> before = shoot();
        if (const CaptureFailure* failure = failureOf(before))
            return *failure;
        controls.accessibility.setAttribute(bar, valueAttribute, 0.0);
        if (!controls.wait(250ms))
            return TopOutcome::cancelled;
        CaptureResult<QImage> after = shoot();
        if (const CaptureFailure* failure = failureOf(after))
            return *failure;
        if (!sameView(std::get<QImage>(before), std::get<QImage>(after)))
            return TopOutcome::atTop;
        bar = AXElement(); // the bar moved nothing: wheel events from here on
    }
    movePointer(controls, rest);
    CaptureResult<QImage> first = shoot();
    if (const CaptureFailure* failure = failureOf(first))
        return *failure;
    previous = std::get<QImage>(first);

    bool unchangedBefore = false;
    for (int rounds = 0;;) {
        if (stop.requested)
            return TopOutcome::stopped;
        postWheel(controls, 3 * area.height(), rest, pointsPerWheelClick);
        if (!controls.wait(200ms))
            return TopOutcome::cancelled;
        CaptureResult<QImage> picture = shoot();
        if (const CaptureFailure* failure = failureOf(picture))
            return *failure;
        const bool unchanged = sameView(std::get<QImage>(picture), previous);
        if (unchanged && unchangedBefore)
            return TopOutcome::atTop;
        if (++rounds >= maxTopRounds)
            return TopOutcome::atTop;
        unchangedBefore = unchanged;
        previous = std::get<QImage>(picture);
        if (stop.requested)
            return TopOutcome::stopped;
    }
}

void PageMover::restore(PageControls& controls, double distance, bool notFound)
{
    if (!bar.isNull() && startValue) {
        controls.accessibility.setAttribute(bar, valueAttribute, *startValue);
        return;
    }
    if (notFound)
        return;
    // Rounded once for the whole way: each chunk rounded on its own would add up to half a
    // notch per chunk.
    const double perNotch = std::max(pointsPerWheelClick, 1.0);
    const int notches = static_cast<int>(std::lround(distance / perNotch));
    if (notches == 0)
        return;
    movePointer(controls, rest);
    const QPointF at = toQtGlobal(rest, controls.screens);
    for (int remaining = notches; remaining != 0;) {
        const int turn = std::clamp(remaining, -restoreTurn, restoreTurn);
        controls.eventPoster.postScrollWheel(turn, at);
        remaining -= turn;
        if (remaining != 0 && !controls.wait(restorePause))
            return;
    }
}

bool PageMover::measureWheelClick(PageControls& controls, const RegionShooter& shoot, double scale)
{
    CaptureResult<QImage> before = shoot();
    if (failureOf(before))
        return false;
    movePointer(controls, rest);
    const QPointF at = toQtGlobal(rest, controls.screens);
    controls.eventPoster.postScrollWheel(-1, at);
    // Applications glide to the new place; a picture taken on the way would make every
    // later notch count wrong.
    std::optional<RowHashTable> settled;
    for (int looks = 0; looks < maxSettleLooks; ++looks) {
        if (!controls.wait(settleLook))
            return false;
        CaptureResult<QImage> after = shoot();
        if (failureOf(after)) {
            controls.eventPoster.postScrollWheel(1, at); // the page is wherever the notch took it
            return false;
        }
        RowHashTable hashes = rowHashes(std::get<QImage>(after));
        const bool still = settled && *settled == hashes;
        settled = std::move(hashes);
        if (still)
            break;
    }
    const std::optional<ScrollMatch> match = ScrollMatch::find(rowHashes(std::get<QImage>(before)), *settled);
    if (!match)
        return false; // nothing moved: already at the end, or the page ignores the wheel
    controls.eventPoster.postScrollWheel(1, at);
    pointsPerWheelClick = match->shift / std::max(scale, 0.01);
    return controls.wait(250ms);
}

std::optional<double> PageMover::axNumber(Accessibility& accessibility, const AXElement& element,
                                          const QString& attribute)
{
    if (element.isNull())
        return std::nullopt;
    const std::optional<AXValue> value = accessibility.attribute(element, attribute);
    if (!value || !std::holds_alternative<double>(*value))
        return std::nullopt;
    return std::get<double>(*value);
}

std::optional<QRectF> PageMover::axFrame(Accessibility& accessibility, const AXElement& element, const Screens& screens)
{
    if (element.isNull())
        return std::nullopt;
    const std::optional<AXValue> position = accessibility.attribute(element, QStringLiteral("AXPosition"));
    const std::optional<AXValue> size = accessibility.attribute(element, QStringLiteral("AXSize"));
    if (!position || !size || !std::holds_alternative<QPointF>(*position) || !std::holds_alternative<QSizeF>(*size))
        return std::nullopt;
    return fromQtGlobal(QRectF(std::get<QPointF>(*position), std::get<QSizeF>(*size)), screens);
}

std::optional<double> PageMover::axContentHeight(Accessibility& accessibility, const AXElement& element,
                                                 const Screens& screens)
{
    if (element.isNull())
        return std::nullopt;
    const std::optional<AXValue> children = accessibility.attribute(element, QStringLiteral("AXChildren"));
    if (!children || !std::holds_alternative<QList<AXElement>>(*children))
        return std::nullopt;
    std::optional<double> tallest;
    for (const AXElement& child : std::get<QList<AXElement>>(*children)) {
        const std::optional<AXValue> role = accessibility.attribute(child, QStringLiteral("AXRole"));
        if (role && std::holds_alternative<QString>(*role) && std::get<QString>(*role) == QStringLiteral("AXScrollBar"))
            continue;
        if (const std::optional<QRectF> frame = axFrame(accessibility, child, screens))
            tallest = std::max(tallest.value_or(frame->height()), frame->height());
    }
    return tallest;
}

} // namespace quorvel
