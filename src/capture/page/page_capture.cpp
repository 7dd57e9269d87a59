#include "capture/page/page_capture.h"

#include "capture/capture_context.h"
#include "capture/page/frame_matching.h"
#include "platform/screens.h"

#include <algorithm>
#include <cmath>

namespace quorvel::ScrollingCapture {

namespace {

using namespace std::chrono_literals;

constexpr double stepShare = 0.8;
constexpr int maxRetries = 3;
constexpr int maxWheelMeasurements = 2;

// The frames accepted so far, from the top of the page down.
struct Frames {
    QList<QImage> pictures;
    std::vector<RowHashTable> hashes;
    QList<ScrollMatch> matches;
    int total = 0;

    int shiftSum() const
    {
        int sum = 0;
        for (const ScrollMatch& match : matches)
            sum += match.shift;
        return sum;
    }
};

class Capture {
public:
    explicit Capture(const Run& request)
        : request(request)
        , mover(request.mover)
        , controls(request.controls)
    {
    }

    CaptureResult<std::optional<Payload>> take();

private:
    enum class Step { accepted, finished };
    using Outcome = std::optional<CaptureResult<std::optional<Payload>>>; // none: go on

    CaptureResult<QImage> shoot() { return shooter(); }
    Outcome compare(QImage picture, int& retries, Step& step);
    void scrollDown();
    int capRows() const;
    std::optional<QImage> stitched() const;
    // Puts the page where the user had it, from where the reference lies in the joined
    // frames; with a bar, its first value.
    // `beyond`: points the page was scrolled past the last accepted picture.
    void putBack(const std::optional<QImage>& joined, double beyond = 0);
    // Where the user had the page, in points from its top: where their view shows in the joined
    // pictures, else where the first picture shows plus the notches the finder turned the
    // page up from the user's place; none when neither is known.
    std::optional<double> userPlace(const QImage& joined, double scale) const;
    // The finder's picture from before it scrolled, when it shows the same region.
    bool hasStartView() const { return mover.startView && mover.startView->size() == reference.size(); }
    // The page as the user had it.
    const QImage& userView() const { return hasStartView() ? *mover.startView : reference; }
    // Scrolls down until the picture the user had shows again (the capture stopped above it).
    void seekDownTo(const RowHashTable& refHashes, double scale);
    CaptureResult<std::optional<Payload>> failed(const CaptureFailure& failure)
    {
        putBack(stitched(), scrolledSinceAccepted);
        return failure;
    }
    CaptureResult<std::optional<Payload>> cancelled()
    {
        putBack(stitched(), scrolledSinceAccepted);
        return std::optional<Payload>();
    }

    const Run& request;
    PageMover& mover;
    PageControls& controls;
    RegionShooter shooter;
    QRectF clip;
    QImage reference;
    Frames frames;
    int wheelMeasurements = 0; // tries made; the most once one succeeded
    double scrolledSinceAccepted = 0; // by wheel; a bar is put back by its first value
};

void Capture::scrollDown()
{
    // Some applications let the first notches after a long way up pass unseen, so a
    // notch that moved nothing is measured once more at the next step.
    if (mover.bar.isNull() && wheelMeasurements < maxWheelMeasurements && !frames.pictures.isEmpty())
        wheelMeasurements = mover.measureWheelClick(controls, shooter, frames.pictures.first().width() / clip.width())
            ? maxWheelMeasurements
            : wheelMeasurements + 1;
    const double step = stepShare * clip.height();
    if (mover.bar.isNull())
        scrolledSinceAccepted -= wheelClicks(-step, mover.pointsPerWheelClick) * mover.pointsPerWheelClick;
    mover.scrollDown(controls, step);
}

int Capture::capRows() const
{
    const QImage& first = frames.pictures.first();
    const double scale = first.width() / clip.width();
    return std::min(first.height() / 8, static_cast<int>(std::lround(48 * scale)));
}

std::optional<QImage> Capture::stitched() const
{
    if (frames.pictures.isEmpty())
        return std::nullopt;
    return stitchFrames(frames.pictures, frames.matches, capRows());
}

void Capture::putBack(const std::optional<QImage>& joined, double beyond)
{
    const QImage& ref = userView();
    if (!joined || frames.pictures.isEmpty()) {
        // Ended on the way to the top: wheel events left the page somewhere above the
        // user's place, which the pictures find again.
        if (mover.bar.isNull() && !ref.isNull() && clip.width() > 0)
            seekDownTo(rowHashes(ref), ref.width() / clip.width());
        else
            mover.restore(controls, 0, true);
        return;
    }
    const double scale = frames.pictures.first().width() / clip.width();
    const std::optional<double> place = userPlace(*joined, scale);
    if (!place && mover.bar.isNull()) {
        seekDownTo(rowHashes(ref), scale); // the user's place lies below what was taken
        return;
    }
    const double distance = place ? frames.shiftSum() / scale + beyond - *place : 0;
    mover.restore(controls, distance, !place);
}

std::optional<double> Capture::userPlace(const QImage& joined, double scale) const
{
    const RowHashTable joinedHashes = rowHashes(joined);
    if (const std::optional<int> position = locateRows(rowHashes(userView()), joinedHashes))
        return *position / scale;
    if (!hasStartView() || mover.startViewNotches <= 0)
        return std::nullopt;
    // The finder's turn counts in the notches that the way back turns too, and needs no
    // picture of the user's place: a capture whose pictures fail still finds it.
    const std::optional<int> first = locateRows(rowHashes(reference), joinedHashes);
    if (!first || *first == 0)
        return std::nullopt; // the page's top may have stopped the finder's turn
    return *first / scale + mover.startViewNotches * mover.pointsPerWheelClick;
}

void Capture::seekDownTo(const RowHashTable& refHashes, double scale)
{
    CaptureResult<QImage> start = shoot();
    if (failureOf(start))
        return;
    RowHashTable current = rowHashes(std::get<QImage>(start));
    for (int step = 0; step < 2 * screenLimit; ++step) {
        if (const std::optional<ScrollMatch> match = ScrollMatch::find(current, refHashes)) {
            mover.restore(controls, -match->shift / scale, false);
            return;
        }
        mover.scrollDown(controls, stepShare * clip.height());
        if (!controls.wait(400ms))
            return;
        CaptureResult<QImage> picture = shoot();
        if (failureOf(picture))
            return;
        RowHashTable next = rowHashes(std::get<QImage>(picture));
        if (hashSimilarity(next, current) >= 0.9 && !ScrollMatch::find(current, next))
            return; // the page ends above the place: nothing more to find
        current = std::move(next);
    }
}

Capture::Outcome Capture::compare(QImage picture, int& retries, Step& step)
{
    const int firstHeight = frames.pictures.first().height();
    for (;;) {
        RowHashTable hashes = rowHashes(picture);
        if (const std::optional<ScrollMatch> match = ScrollMatch::find(frames.hashes.back(), hashes)) {
            frames.pictures.append(picture);
            frames.hashes.push_back(std::move(hashes));
            frames.matches.append(*match);
            frames.total += match->shift;
            scrolledSinceAccepted = 0;
            request.setStage({Stage::Kind::taking, (frames.total + firstHeight - 1) / firstHeight});
            step = Step::accepted;
            return std::nullopt;
        }
        step = Step::finished;
        if (hashSimilarity(hashes, frames.hashes.back()) < 0.9)
            return std::nullopt; // the page jumped or changed: keep what is there
        if (!mover.bar.isNull()) {
            const std::optional<double> value =
                PageMover::axNumber(controls.accessibility, mover.bar, QStringLiteral("AXValue"));
            if (value && *value >= 0.999)
                return std::nullopt;
            mover.bar = AXElement(); // the bar did not move the page: the wheel from here on
        }
        if (++retries == maxRetries)
            return std::nullopt;
        scrollDown();
        if (!controls.wait(std::chrono::milliseconds(200 * retries + 400)))
            return cancelled();
        CaptureResult<QImage> retaken = shoot();
        if (const CaptureFailure* failure = failureOf(retaken))
            return failed(*failure);
        picture = std::get<QImage>(retaken);
    }
}

CaptureResult<std::optional<Payload>> Capture::take()
{
    const QList<ScreenInfo> screens = request.context.screens.screens();
    if (screens.isEmpty())
        return CaptureFailure(CaptureError::displayUnavailable);
    const auto holding = std::find_if(screens.begin(), screens.end(), [&](const ScreenInfo& screen) {
        return screen.frame.contains(mover.area.center());
    });
    const ScreenInfo& screen = holding != screens.end() ? *holding : screens.first();
    clip = mover.area.intersected(screen.frame);
    CaptureResult<RegionShooter> made = request.makeShooter(screen, mover.window, clip);
    if (const CaptureFailure* failure = failureOf(made))
        return *failure;
    shooter = std::get<RegionShooter>(made);

    CaptureResult<QImage> first = shoot();
    if (const CaptureFailure* failure = failureOf(first))
        return *failure;
    reference = std::get<QImage>(first);
    mover.placeRest(reference);
    movePointer(controls, mover.rest);

    request.setStage({Stage::Kind::toTop});
    const CaptureResult<PageMover::TopOutcome> top = mover.scrollToTop(controls, shooter, request.stop);
    if (const CaptureFailure* failure = failureOf(top))
        return failed(*failure);
    if (std::get<PageMover::TopOutcome>(top) != PageMover::TopOutcome::atTop)
        return cancelled();

    CaptureResult<QImage> atTop = shoot();
    if (const CaptureFailure* failure = failureOf(atTop))
        return failed(*failure);
    const QImage& firstFrame = std::get<QImage>(atTop);
    frames.pictures = {firstFrame};
    frames.hashes = {rowHashes(firstFrame)};
    frames.total = firstFrame.height();
    const int limit = screenLimit * firstFrame.height();
    request.setStage({Stage::Kind::taking, 1});

    bool atLimit = false;
    for (;;) {
        if (request.stop.requested)
            break;
        if (frames.total >= limit) {
            atLimit = true;
            break;
        }
        if (mover.atEnd(controls))
            break;
        int retries = 0;
        const bool byBar = !mover.bar.isNull();
        scrollDown();
        if (!controls.wait(byBar ? 250ms : 400ms))
            return cancelled();
        CaptureResult<QImage> picture = shoot();
        if (const CaptureFailure* failure = failureOf(picture))
            return failed(*failure);
        Step step = Step::finished;
        if (Outcome ended = compare(std::get<QImage>(picture), retries, step))
            return *ended;
        if (step == Step::finished)
            break;
    }

    const std::optional<QImage> joined = stitched();
    if (!joined)
        return failed(CaptureError::encodingFailed);
    if (atLimit)
        request.setStage({Stage::Kind::cut, screenLimit});
    putBack(joined);
    CaptureResult<Payload> payload =
        wholePagePayload(*joined, firstFrame.height(), request.naming, request.context.timing);
    if (const CaptureFailure* failure = failureOf(payload))
        return *failure;
    return std::optional<Payload>(std::get<Payload>(std::move(payload)));
}

} // namespace

CaptureResult<std::optional<Payload>> run(const Run& request)
{
    Capture capture(request);
    return capture.take();
}

ShooterMaker desktopShooterMaker(const CaptureContext& context)
{
    return [&context](const ScreenInfo& screen, const std::optional<PageWindow>& window, const QRectF& region) {
        return makeRegionShooter(screen, window, region, context);
    };
}

} // namespace quorvel::ScrollingCapture
