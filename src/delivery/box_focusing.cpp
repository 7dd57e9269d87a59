#include "delivery/box_focusing.h"

#include "delivery/ax_readers.h"
#include "model/agents/running_apps.h"
#include "platform/key_codes.h"
#include "platform/log.h"
#include "platform/main_queue.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <memory>

namespace quorvel::InputFinder {

namespace {

using namespace std::chrono_literals;

constexpr auto applicationTimeout = 300ms;
constexpr auto caretTimeout = 150ms;
constexpr int focusedFieldAttempts = 3;
constexpr auto focusedFieldPause = 100ms;
constexpr auto searchTime = 2500ms;
constexpr auto searchPause = 250ms;
constexpr auto focusSettling = 120ms;
constexpr auto clickHalf = 30ms;
constexpr auto clickSettling = 150ms;
// Browsers move their focus in another process and report it a little later; the check
// after a focus request or a click looks again this many times, this far apart.
constexpr int lateFocusChecks = 4;
constexpr auto lateFocusPoll = 100ms;
constexpr quint32 downArrowKey = 125;
// Enough for any real nesting of a box's pieces; a cycle in a broken tree ends here.
constexpr int deepestBoxPiece = 40;
constexpr double widestCaret = 200;

const QString enhancedUserInterface = QStringLiteral("AXEnhancedUserInterface");

// One search from waking the tree to the completion. Each step talks to the application
// off the main thread; every pause is a timer of the scheduler on the main thread.
class Search : public std::enable_shared_from_this<Search> {
public:
    Search(const FinderServices& services, RunningApplication application, std::function<void(QRectF)> boxFrame,
           std::function<void(FindOutcome)> completion)
        : services(services)
        , accessibility(services.accessibility)
        , application(std::move(application))
        , reportFrame(std::move(boxFrame))
        , completion(std::move(completion))
    {
    }

    void start() { offMain(&Search::wake); }

private:
    using Step = void (Search::*)();

    void offMain(Step step)
    {
        services.runOffMain([self = shared_from_this(), step] { (self.get()->*step)(); });
    }

    // Runs `work` on the main thread: at once when already there.
    static void onMain(std::function<void()> work)
    {
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            work();
        else
            performOnMainRunLoop(std::move(work));
    }

    void pauseThen(Scheduler::Duration pause, Step step)
    {
        onMain([self = shared_from_this(), pause, step] {
            self->services.scheduler.after(pause, [self, step] { self->offMain(step); });
        });
    }

    Scheduler::Duration now() const { return services.scheduler.now(); }

    void wake()
    {
        applicationElement = accessibility.applicationElement(application.processIdentifier);
        Accessibility::setMessagingTimeout(applicationElement, applicationTimeout);
        accessibility.setAttribute(applicationElement, QStringLiteral("AXManualAccessibility"), true);
        const auto enhanced = accessibility.attribute(applicationElement, enhancedUserInterface);
        if (enhanced && *enhanced != AXValue(true))
            switchedEnhancedOn = accessibility.setAttribute(applicationElement, enhancedUserInterface, true);
        readFocusedField();
    }

    void readFocusedField()
    {
        ++focusedFieldReads;
        const auto focused =
            axElementAttribute(accessibility, applicationElement, QStringLiteral("AXFocusedUIElement"));
        if (focused && isTextInput(accessibility, *focused) && !looksLikeSearch(label(accessibility, *focused))) {
            focusedField = focused;
            beginSearch();
            return;
        }
        pauseThen(focusedFieldPause,
                  focusedFieldReads < focusedFieldAttempts ? &Search::readFocusedField : &Search::beginSearch);
    }

    void beginSearch()
    {
        searchDeadline = now() + searchTime;
        tryOnce();
    }

    void tryOnce()
    {
        box = findBox(accessibility, services.rememberedBoxes, applicationElement, [this] { return now(); });
        if (box) {
            focusFoundBox();
            return;
        }
        if (focusedField || now() >= searchDeadline) {
            endWithoutBox();
            return;
        }
        pauseThen(searchPause, &Search::nextTry);
    }

    void nextTry()
    {
        ++tries;
        tryOnce();
    }

    QString howFor(const char* word) const
    {
        return box->usedRemembered ? QStringLiteral("remembered") : QLatin1String(word);
    }

    void focusFoundBox()
    {
        if (reportFrame)
            reportFrame(box->candidate.frame);
        if (focusedField && *focusedField == box->element) {
            qCInfo(logInput) << "box already focused";
            finish(Result::messageBox, howFor("focused"));
            return;
        }
        if (focusedField && looksLikeMessageBox(label(accessibility, *focusedField))) {
            qCInfo(logInput) << "named field focused";
            finish(Result::messageBox, QStringLiteral("focused"));
            return;
        }
        accessibility.setAttribute(box->element, QStringLiteral("AXFocused"), true);
        lateChecksLeft = lateFocusChecks;
        pauseThen(focusSettling, &Search::checkFocusSetting);
    }

    // Whether the focus is still worth waiting for after a check that found it elsewhere.
    bool waitsLonger(Step again)
    {
        if (lateChecksLeft-- <= 0)
            return false;
        pauseThen(lateFocusPoll, again);
        return true;
    }

    bool focusLanded()
    {
        const auto focused =
            axElementAttribute(accessibility, applicationElement, QStringLiteral("AXFocusedUIElement"));
        if (focused && *focused == box->element)
            return true;
        if (focused && isTextInput(accessibility, *focused) && !looksLikeSearch(label(accessibility, *focused)))
            return true;
        // A browser may name no focused element for the whole application (Chromium, while
        // its window shows no active state); the box itself still says whether it has it.
        return accessibility.attribute(box->element, QStringLiteral("AXFocused")) == AXValue(true);
    }

    void checkFocusSetting()
    {
        if (focusLanded()) {
            qCInfo(logInput) << "focused by setting focus";
            finish(Result::messageBox, howFor("set_focus"));
            return;
        }
        if (waitsLonger(&Search::checkFocusSetting))
            return;
        qCInfo(logInput) << "clicking the box";
        // Which application is in front is known on the main thread.
        onMain([self = shared_from_this()] {
            const auto front = self->services.workspace.frontmostApplication();
            self->offMain(front && isSameApp(*front, self->application) ? &Search::clickBox : &Search::clickNotPosted);
        });
    }

    // What a click at a point would reach: the box or one of its pieces, or one of the box's
    // own containers inside its window. A web page answers for its whole area when it cannot
    // tell which of its fields lies under a point; that answer holds the box and shows nothing
    // over it. Any other element, or another window, covers it.
    enum class Reach { box, container, other, nothing };

    static const char* reachName(Reach reach)
    {
        switch (reach) {
        case Reach::box:
            return "box";
        case Reach::container:
            return "container";
        case Reach::other:
            return "other";
        case Reach::nothing:
            break;
        }
        return "nothing";
    }

    Reach reachAt(std::optional<AXElement> element, const QList<AXElement>& containers)
    {
        if (!element)
            return Reach::nothing;
        if (containers.contains(*element))
            return Reach::container;
        for (int level = 0; element && level <= deepestBoxPiece; ++level) {
            if (*element == box->element)
                return Reach::box;
            element = axElementAttribute(accessibility, *element, QStringLiteral("AXParent"));
        }
        return Reach::other;
    }

    // The elements that hold the box, up to its window (which is left out: a window that
    // answers for all of itself tells nothing of what lies over the box).
    QList<AXElement> boxContainers()
    {
        QList<AXElement> containers;
        auto parent = axElementAttribute(accessibility, box->element, QStringLiteral("AXParent"));
        for (int level = 0; parent && level < deepestBoxPiece; ++level) {
            const auto role = axStringAttribute(accessibility, *parent, QStringLiteral("AXRole"));
            if (!role || *role == QLatin1String("AXWindow") || *role == QLatin1String("AXApplication"))
                break;
            containers.append(*parent);
            parent = axElementAttribute(accessibility, *parent, QStringLiteral("AXParent"));
        }
        return containers;
    }

    void clickBox()
    {
        const auto frame = axFrame(accessibility, box->element);
        if (!frame) {
            clickNotPosted();
            return;
        }
        const AXElement systemWide = accessibility.systemWideElement();
        Accessibility::setMessagingTimeout(systemWide, applicationTimeout);
        const QList<QPointF> points = clickPoints(*frame);
        const QList<AXElement> containers = boxContainers();
        qCInfo(logInput) << "clicking in" << *frame;
        const auto uncovered = std::find_if(points.cbegin(), points.cend(), [&](QPointF point) {
            const auto element = accessibility.elementAtPosition(systemWide, point);
            const Reach reach = reachAt(element, containers);
            const auto hit = element ? axFrame(accessibility, *element) : std::nullopt;
            qCInfo(logInput).nospace() << "point " << point << ": " << reachName(reach) << " at "
                                       << hit.value_or(QRectF());
            return reach == Reach::box || reach == Reach::container;
        });
        if (uncovered == points.cend()) {
            qCInfo(logInput) << "box covered, no click";
            clickNotPosted();
            return;
        }
        clickPoint = *uncovered;
        pointerBefore = services.eventPoster.pointerLocation();
        services.eventPoster.postMouseEvent(EventPoster::MouseEvent::leftMouseDown, clickPoint);
        pauseThen(clickHalf, &Search::releaseClick);
    }

    void releaseClick()
    {
        services.eventPoster.postMouseEvent(EventPoster::MouseEvent::leftMouseUp, clickPoint);
        pauseThen(clickHalf, &Search::putPointerBack);
    }

    void putPointerBack()
    {
        if (pointerBefore)
            services.eventPoster.warpPointer(*pointerBefore);
        lateChecksLeft = lateFocusChecks;
        pauseThen(clickSettling, &Search::checkClick);
    }

    void checkClick()
    {
        if (!focusLanded()) {
            if (!waitsLonger(&Search::checkClick))
                clickNotPosted();
            return;
        }
        // The caret goes to the end, after anything the user had typed.
        services.eventPoster.postKeyEvent(downArrowKey, true, keyFlag::command);
        services.eventPoster.postKeyEvent(downArrowKey, false, keyFlag::command);
        finish(Result::messageBox, howFor("click"));
    }

    void clickNotPosted() { finish(focusedField ? Result::userField : Result::notFound, QStringLiteral("none")); }

    void endWithoutBox()
    {
        qCInfo(logInput).noquote() << QStringLiteral("no box after %1 tries").arg(tries);
        if (!focusedField) {
            finish(Result::notFound, QStringLiteral("none"));
            return;
        }
        if (reportFrame)
            if (const auto frame = axFrame(accessibility, *focusedField))
                reportFrame(*frame);
        const bool named = looksLikeMessageBox(label(accessibility, *focusedField));
        finish(named ? Result::messageBox : Result::userField, QStringLiteral("focused"));
    }

    void finish(Result result, const QString& how)
    {
        if (switchedEnhancedOn)
            accessibility.setAttribute(applicationElement, enhancedUserInterface, false);
        performOnMainRunLoop(
            [self = shared_from_this(), outcome = FindOutcome{result, how}] { self->completion(outcome); });
    }

    const FinderServices services;
    Accessibility& accessibility;
    const RunningApplication application;
    const std::function<void(QRectF)> reportFrame;
    const std::function<void(FindOutcome)> completion;

    AXElement applicationElement;
    bool switchedEnhancedOn = false;
    int focusedFieldReads = 0;
    std::optional<AXElement> focusedField;
    Scheduler::Duration searchDeadline{};
    int tries = 1;
    std::optional<FoundBox> box;
    int lateChecksLeft = 0;
    QPointF clickPoint;
    std::optional<QPointF> pointerBefore;
};

} // namespace

QString resultName(Result result)
{
    switch (result) {
    case Result::messageBox:
        return QStringLiteral("messageBox");
    case Result::userField:
        return QStringLiteral("userField");
    case Result::notFound:
        break;
    }
    return QStringLiteral("notFound");
}

void find(const FinderServices& services, const RunningApplication& application, std::function<void(QRectF)> boxFrame,
          std::function<void(FindOutcome)> completion)
{
    std::make_shared<Search>(services, application, std::move(boxFrame), std::move(completion))->start();
}

QList<QPointF> clickPoints(const QRectF& frame)
{
    const double inset = std::min(frame.width() * 0.25, 24.0);
    const double left = frame.left() + inset;
    const double right = frame.right() - inset;
    const double middle = frame.center().x();
    const double y = frame.center().y();
    return {{middle, y}, {left + (middle - left) * 0.5, y}, {right - (right - middle) * 0.5, y}, {left, y}, {right, y}};
}

std::optional<QRectF> caretRect(Accessibility& accessibility, qint32 processIdentifier)
{
    const AXElement application = accessibility.applicationElement(processIdentifier);
    Accessibility::setMessagingTimeout(application, caretTimeout);
    const auto focused = axElementAttribute(accessibility, application, QStringLiteral("AXFocusedUIElement"));
    if (!focused)
        return std::nullopt;
    const auto selection =
        axTypedAttribute<AXTextRange>(accessibility, *focused, QStringLiteral("AXSelectedTextRange"));
    if (!selection)
        return std::nullopt;
    const qint64 position = selection->location;
    for (const AXTextRange range : {AXTextRange{position, 1}, AXTextRange{std::max<qint64>(position - 1, 0), 1}}) {
        const auto bounds = accessibility.parameterizedAttribute(*focused, QStringLiteral("AXBoundsForRange"), range);
        const auto* rect = bounds ? std::get_if<QRectF>(&*bounds) : nullptr;
        if (rect && rect->height() > 0 && rect->width() < widestCaret)
            return *rect;
    }
    return std::nullopt;
}

} // namespace quorvel::InputFinder
