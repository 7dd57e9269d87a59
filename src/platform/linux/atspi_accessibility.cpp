#include "platform/linux/atspi_accessibility.h"

#include "platform/log.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QUuid>
#include <array>
#include <cmath>

namespace quorvel {

namespace {

using namespace std::chrono_literals;

qint32 ownProcess()
{
    return qint32(QCoreApplication::applicationPid());
}

const QString registryService = QStringLiteral("org.a11y.atspi.Registry");
const QString rootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString nullPath = QStringLiteral("/org/a11y/atspi/null");
const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString componentInterface = QStringLiteral("org.a11y.atspi.Component");
const QString textInterface = QStringLiteral("org.a11y.atspi.Text");
const QString actionInterface = QStringLiteral("org.a11y.atspi.Action");
const QString collectionInterface = QStringLiteral("org.a11y.atspi.Collection");
const QString documentInterface = QStringLiteral("org.a11y.atspi.Document");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// How often a process that has not reached the bus tries again; where the desktop has no
// such bus, a try costs one quick error answer.
constexpr std::chrono::seconds rejoinInterval{5};

// The AT-SPI roles and states read here (atspi-constants.h).
namespace role {
constexpr uint comboBox = 11;
constexpr uint dialog = 16;
constexpr uint filler = 20;
constexpr uint frame = 23;
constexpr uint label = 29;
constexpr uint menu = 33;
constexpr uint menuBar = 34;
constexpr uint menuItem = 35;
constexpr uint pageTab = 37;
constexpr uint pageTabList = 38;
constexpr uint panel = 39;
constexpr uint passwordText = 40;
constexpr uint pushButton = 43;
constexpr uint scrollBar = 48;
constexpr uint scrollPane = 49;
constexpr uint text = 61;
constexpr uint window = 69;
constexpr uint application = 75;
constexpr uint entry = 79;
constexpr uint documentWeb = 95;
constexpr uint staticText = 116;
} // namespace role

namespace state {
constexpr uint active = 1;
constexpr uint editable = 7;
constexpr uint focused = 12;
constexpr uint iconified = 15;
constexpr uint multiLine = 17;
constexpr uint selected = 23;
constexpr uint showing = 25;
} // namespace state

// The relation of a browser's tab to the page it shows.
constexpr uint controllerFor = 1;
constexpr uint screenCoordinates = 0;
// The actions that press an element; a browser's tab is pressed by switching to it, and Qt
// names its actions in capitals.
// Chromium names the one action of its own controls (its tabs among them) "doDefault".
const QStringList pressNames = {QStringLiteral("press"), QStringLiteral("click"), QStringLiteral("activate"),
                                QStringLiteral("switch"), QStringLiteral("doDefault")};
constexpr uint canonicalOrder = 1;
constexpr int matchAll = 1;
// A broken tree whose parents loop ends here; real nesting is far shallower.
constexpr int deepestNesting = 40;
// The focused element is looked for in at most this many elements when an application
// cannot be asked for it directly.
constexpr int mostFocusSearched = 1500;
// A hit test looks through at most this many children of one element by their extents.
constexpr qsizetype mostChildrenScanned = 256;

using StateSet = std::array<quint32, 2>;

bool has(const StateSet& states, uint bit)
{
    return (states[bit / 32] >> (bit % 32)) & 1u;
}

struct Reference {
    QString service;
    QString path;
};

// One (bus name, object path) structure, read as it stands.
Reference readReference(const QDBusArgument& argument)
{
    Reference reference;
    QDBusObjectPath path;
    argument.beginStructure();
    argument >> reference.service >> path;
    argument.endStructure();
    reference.path = path.path();
    return reference;
}

std::optional<Reference> referenceFrom(const QDBusArgument& argument)
{
    const Reference reference = readReference(argument);
    if (reference.service.isEmpty() || reference.path.isEmpty() || reference.path == nullPath)
        return std::nullopt;
    return reference;
}

std::optional<Reference> referenceFrom(const QVariant& value)
{
    if (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        return referenceFrom(value.value<QDBusVariant>().variant());
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return std::nullopt;
    return referenceFrom(value.value<QDBusArgument>());
}

QList<Reference> referencesFrom(const QVariant& value)
{
    QList<Reference> references;
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return references;
    const auto argument = value.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd())
        references.append(readReference(argument));
    argument.endArray();
    return references;
}

QVariant unwrapped(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<QDBusVariant>())
        return value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

class AtspiAccessibility::Handle final : public AXElement::Handle {
public:
    enum class Kind { application, object, systemWide };

    Handle(Kind kind, qint32 processIdentifier, QString service = {}, QString path = {})
        : kind(kind)
        , processIdentifier(processIdentifier)
        , path(path.isEmpty() ? rootPath : std::move(path))
        , resolvedService(std::move(service))
    {
    }

    bool sameElement(const AXElement::Handle& other) const override
    {
        const auto* theirs = dynamic_cast<const Handle*>(&other);
        if (!theirs || (kind == Kind::systemWide) != (theirs->kind == Kind::systemWide))
            return false;
        if (kind == Kind::application && theirs->kind == Kind::application)
            return processIdentifier == theirs->processIdentifier;
        const QString mine = service();
        return !mine.isEmpty() && mine == theirs->service() && path == theirs->path;
    }

    QString service() const
    {
        QMutexLocker locker(&mutex);
        return resolvedService;
    }
    void resolve(const QString& service)
    {
        QMutexLocker locker(&mutex);
        resolvedService = service;
    }

    // The role never changes, so it is asked once.
    std::optional<uint> knownRole() const
    {
        QMutexLocker locker(&mutex);
        return cachedRole;
    }
    void rememberRole(uint role)
    {
        QMutexLocker locker(&mutex);
        cachedRole = role;
    }

    const Kind kind;
    const qint32 processIdentifier; // of an application element
    const QString path;

private:
    mutable QMutex mutex;
    QString resolvedService; // an application's is asked of the registry on first use
    std::optional<uint> cachedRole;
};

// One element's messages over the bus, each waiting at most the element's time-out.
class AtspiCall {
public:
    AtspiCall(std::optional<QDBusConnection> bus, QString service, QString path, std::chrono::milliseconds timeout)
        : bus(std::move(bus))
        , service(std::move(service))
        , path(std::move(path))
        , timeout(timeout)
    {
    }

    bool isPossible() const { return bus && !service.isEmpty(); }

    std::optional<QList<QVariant>> method(const QString& interface, const QString& name,
                                          const QList<QVariant>& arguments = {}) const
    {
        if (!isPossible())
            return std::nullopt;
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, name);
        message.setArguments(arguments);
        const QDBusMessage reply = bus->call(message, QDBus::Block, int(timeout.count()));
        if (reply.type() != QDBusMessage::ReplyMessage)
            return std::nullopt;
        return reply.arguments();
    }

    std::optional<QVariant> first(const QString& interface, const QString& name,
                                  const QList<QVariant>& arguments = {}) const
    {
        const auto reply = method(interface, name, arguments);
        if (!reply || reply->isEmpty())
            return std::nullopt;
        return reply->first();
    }

    std::optional<QVariant> property(const QString& interface, const QString& name) const
    {
        const auto value = first(propertiesInterface, QStringLiteral("Get"), {interface, name});
        if (!value)
            return std::nullopt;
        return unwrapped(*value);
    }

    std::optional<uint> role() const
    {
        const auto value = first(accessibleInterface, QStringLiteral("GetRole"));
        if (!value)
            return std::nullopt;
        return value->toUInt();
    }

    std::optional<StateSet> states() const
    {
        const auto value = first(accessibleInterface, QStringLiteral("GetState"));
        if (!value)
            return std::nullopt;
        const auto words = qdbus_cast<QList<uint>>(*value);
        if (words.size() < 2)
            return std::nullopt;
        return StateSet{words[0], words[1]};
    }

    std::optional<QRectF> extents(qreal pixelsPerPoint) const
    {
        const auto value = first(componentInterface, QStringLiteral("GetExtents"), {screenCoordinates});
        if (!value || value->userType() != qMetaTypeId<QDBusArgument>())
            return std::nullopt;
        const auto argument = value->value<QDBusArgument>();
        int x = 0, y = 0, width = 0, height = 0;
        argument.beginStructure();
        argument >> x >> y >> width >> height;
        argument.endStructure();
        return QRectF(x / pixelsPerPoint, y / pixelsPerPoint, width / pixelsPerPoint, height / pixelsPerPoint);
    }

    QMap<QString, QString> objectAttributes() const
    {
        const auto value = first(accessibleInterface, QStringLiteral("GetAttributes"));
        return value ? qdbus_cast<QMap<QString, QString>>(*value) : QMap<QString, QString>();
    }

    std::optional<QDBusConnection> bus;
    QString service;
    QString path;
    std::chrono::milliseconds timeout;
};

namespace {

QString roleNameFor(uint atspiRole, const StateSet& states)
{
    switch (atspiRole) {
    case role::text:
    case role::entry:
        if (!has(states, state::editable))
            return QStringLiteral("AXStaticText");
        return has(states, state::multiLine) ? QStringLiteral("AXTextArea") : QStringLiteral("AXTextField");
    case role::passwordText:
        return QStringLiteral("AXSecureTextField");
    case role::comboBox:
        return has(states, state::editable) ? QStringLiteral("AXComboBox") : QStringLiteral("AXPopUpButton");
    case role::documentWeb:
        return QStringLiteral("AXWebArea");
    case role::frame:
    case role::window:
    case role::dialog:
        return QStringLiteral("AXWindow");
    case role::pushButton:
        return QStringLiteral("AXButton");
    case role::scrollPane:
        return QStringLiteral("AXScrollArea");
    case role::scrollBar:
        return QStringLiteral("AXScrollBar");
    case role::application:
        return QStringLiteral("AXApplication");
    case role::pageTabList:
        return QStringLiteral("AXTabGroup");
    case role::menu:
        return QStringLiteral("AXMenu");
    case role::menuBar:
        return QStringLiteral("AXMenuBar");
    case role::menuItem:
        return QStringLiteral("AXMenuItem");
    case role::pageTab:
        return QStringLiteral("AXRadioButton");
    case role::label:
    case role::staticText:
        return QStringLiteral("AXStaticText");
    default:
        break;
    }
    return QStringLiteral("AXGroup");
}

bool isTextRole(uint atspiRole)
{
    return atspiRole == role::text || atspiRole == role::entry || atspiRole == role::comboBox;
}

bool isWindowRole(uint atspiRole)
{
    return atspiRole == role::frame || atspiRole == role::window || atspiRole == role::dialog;
}

// What a toolkit calls a plain container shown as a window: Qt shows a plain widget opened
// as a window as a filler.
bool isPlainTopLevelRole(uint atspiRole)
{
    return atspiRole == role::filler || atspiRole == role::panel;
}

bool isSearchField(const QMap<QString, QString>& attributes)
{
    return attributes.value(QStringLiteral("text-input-type")) == QLatin1String("search") ||
        attributes.value(QStringLiteral("xml-roles")).split(QLatin1Char(' ')).contains(QStringLiteral("searchbox"));
}

} // namespace

AtspiAccessibility::AtspiAccessibility(const WindowList& windows, WindowRaiser raiseWindow, qreal pixelsPerPoint)
    : windows(windows)
    , raiseWindow(std::move(raiseWindow))
    , pixelsPerPoint(pixelsPerPoint)
    , connectionName(QStringLiteral("quorvel-atspi-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QMutexLocker locker(&busMutex);
    joinBus();
}

// The bus may come later than this process: at the start of a busy session, or when the user
// turns assistive technologies on.
bool AtspiAccessibility::joinBus() const
{
    nextJoin.setRemainingTime(rejoinInterval);
    QDBusConnection::disconnectFromBus(connectionName);
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected())
        return false;
    // Applications expose their trees only while someone says they are listening.
    QDBusMessage enable = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), propertiesInterface, QStringLiteral("Set"));
    enable.setArguments(
        {QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled"), QVariant::fromValue(QDBusVariant(true))});
    session.call(enable, QDBus::Block, 1000);

    QByteArray address = qgetenv("AT_SPI_BUS_ADDRESS");
    if (address.isEmpty()) {
        const QDBusMessage reply =
            session.call(QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                        QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
                         QDBus::Block, 1000);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            address = reply.arguments().first().toString().toUtf8();
    }
    if (address.isEmpty())
        return false;
    return QDBusConnection::connectToBus(QString::fromUtf8(address), connectionName).isConnected();
}

AtspiAccessibility::~AtspiAccessibility()
{
    QDBusConnection::disconnectFromBus(connectionName);
}

std::optional<QDBusConnection> AtspiAccessibility::bus() const
{
    QMutexLocker locker(&busMutex);
    if (QDBusConnection connection(connectionName); connection.isConnected())
        return connection;
    if (!nextJoin.hasExpired() || !joinBus())
        return std::nullopt;
    return QDBusConnection(connectionName);
}

bool AtspiAccessibility::isProcessTrusted() const
{
    return bus().has_value();
}

AXElement AtspiAccessibility::applicationElement(qint32 processIdentifier)
{
    return AXElement(std::make_shared<Handle>(Handle::Kind::application, processIdentifier));
}

AXElement AtspiAccessibility::systemWideElement()
{
    return AXElement(std::make_shared<Handle>(Handle::Kind::systemWide, -1));
}

QString AtspiAccessibility::serviceOf(qint32 processIdentifier, std::chrono::milliseconds timeout)
{
    {
        QMutexLocker locker(&mutex);
        if (const auto found = services.constFind(processIdentifier); found != services.cend())
            return *found;
    }
    const AtspiCall registry(bus(), registryService, rootPath, timeout);
    const auto children = registry.first(accessibleInterface, QStringLiteral("GetChildren"));
    if (!children)
        return {};
    for (const Reference& application : referencesFrom(*children))
        if (processOf(application.service, timeout) == processIdentifier) {
            QMutexLocker locker(&mutex);
            services.insert(processIdentifier, application.service);
            return application.service;
        }
    return {};
}

std::optional<qint32> AtspiAccessibility::processOf(const QString& service, std::chrono::milliseconds timeout)
{
    {
        QMutexLocker locker(&mutex);
        if (const auto found = processes.constFind(service); found != processes.cend())
            return *found;
    }
    const AtspiCall daemon(bus(), QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                           timeout);
    const auto value =
        daemon.first(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"), {service});
    if (!value)
        return std::nullopt;
    const auto processIdentifier = qint32(value->toUInt());
    QMutexLocker locker(&mutex);
    processes.insert(service, processIdentifier);
    return processIdentifier;
}

AtspiCall AtspiAccessibility::call(const AXElement& element)
{
    auto* handle = dynamic_cast<Handle*>(element.handle());
    const auto timeout = messagingTimeout(element);
    if (!handle || handle->kind == Handle::Kind::systemWide)
        return AtspiCall(std::nullopt, {}, {}, timeout);
    QString service = handle->service();
    if (service.isEmpty() && handle->kind == Handle::Kind::application) {
        service = serviceOf(handle->processIdentifier, timeout);
        if (!service.isEmpty())
            handle->resolve(service);
    }
    return AtspiCall(bus(), service, handle->path, timeout);
}

namespace {

// Elements reached from another wait as long as it does: no message to another
// application may wait the system's long default.
AXElement objectElement(const Reference& reference, const AXElement& reachedFrom)
{
    auto handle = std::make_shared<AtspiAccessibility::Handle>(AtspiAccessibility::Handle::Kind::object, -1,
                                                               reference.service, reference.path);
    if (reachedFrom.handle())
        handle->messagingTimeout.store(reachedFrom.handle()->messagingTimeout.load());
    return AXElement(std::move(handle));
}

QList<AXElement> elementsFrom(const QVariant& value, const AXElement& reachedFrom)
{
    QList<AXElement> elements;
    for (const Reference& reference : referencesFrom(value))
        if (!reference.service.isEmpty() && reference.path != nullPath)
            elements.append(objectElement(reference, reachedFrom));
    return elements;
}

} // namespace

std::optional<uint> AtspiAccessibility::roleOf(const AXElement& element)
{
    auto* handle = static_cast<Handle*>(element.handle());
    if (const auto known = handle->knownRole())
        return known;
    const auto atspiRole = call(element).role();
    if (atspiRole)
        handle->rememberRole(*atspiRole);
    return atspiRole;
}

std::optional<AXValue> AtspiAccessibility::roleName(const AXElement& element)
{
    const auto atspiRole = roleOf(element);
    if (!atspiRole)
        return std::nullopt;
    // Only the text roles depend on the state; the others need no second message.
    if (!isTextRole(*atspiRole))
        return AXValue(roleNameFor(*atspiRole, {}));
    const auto states = call(element).states();
    if (!states)
        return std::nullopt;
    return AXValue(roleNameFor(*atspiRole, *states));
}

std::optional<AXElement> AtspiAccessibility::asWindow(const AXElement& topLevel)
{
    const auto atspiRole = roleOf(topLevel);
    if (!atspiRole)
        return std::nullopt;
    if (isWindowRole(*atspiRole))
        return topLevel;
    if (!isPlainTopLevelRole(*atspiRole))
        return std::nullopt;
    // A container that is a child of its application is one of its windows.
    static_cast<Handle*>(topLevel.handle())->rememberRole(role::window);
    return topLevel;
}

QList<AXElement> AtspiAccessibility::windowsOf(const AXElement& application)
{
    QList<AXElement> found;
    const auto children = call(application).first(accessibleInterface, QStringLiteral("GetChildren"));
    if (!children)
        return found;
    for (const AXElement& child : elementsFrom(*children, application))
        if (const auto window = asWindow(child))
            found.append(*window);
    return found;
}

std::optional<AXElement> AtspiAccessibility::activeWindow(const AXElement& application)
{
    for (const AXElement& window : windowsOf(application)) {
        const auto states = call(window).states();
        if (states && has(*states, state::active))
            return window;
    }
    return std::nullopt;
}

std::optional<AXElement> AtspiAccessibility::focusedElement(const AXElement& application)
{
    const auto timeout = messagingTimeout(application);
    auto window = activeWindow(application);
    if (!window)
        return std::nullopt;
    Accessibility::setMessagingTimeout(*window, timeout);
    // The toolkits' bridges answer in one message what a walk would ask of every element.
    if (const auto matches = matchingState(*window, state::focused, 1)) {
        if (matches->isEmpty())
            return std::nullopt;
        return matches->first();
    }
    // Otherwise a bounded walk through what is showing.
    QElapsedTimer elapsed;
    elapsed.start();
    QList<AXElement> stack{*window};
    for (int visited = 0; !stack.isEmpty() && visited < mostFocusSearched && elapsed.elapsed() < timeout.count();
         ++visited) {
        const AXElement element = stack.takeLast();
        Accessibility::setMessagingTimeout(element, timeout);
        const AtspiCall target = call(element);
        const auto states = target.states();
        if (!states || !has(*states, state::showing))
            continue;
        if (has(*states, state::focused))
            return element;
        if (const auto children = target.first(accessibleInterface, QStringLiteral("GetChildren")))
            stack.append(elementsFrom(*children, element));
    }
    return std::nullopt;
}

std::optional<QList<AXElement>> AtspiAccessibility::matchingState(const AXElement& root, uint state, int most)
{
    QDBusArgument rule;
    rule.beginStructure();
    QList<int> states{0, 0};
    states[int(state / 32)] = int(1u << (state % 32));
    rule << states << matchAll << QMap<QString, QString>() << matchAll << QList<int>{0, 0, 0, 0} << matchAll
         << QStringList() << matchAll << false;
    rule.endStructure();
    const auto matches = call(root).first(collectionInterface, QStringLiteral("GetMatches"),
                                          {QVariant::fromValue(rule), canonicalOrder, most, true});
    if (!matches)
        return std::nullopt;
    return elementsFrom(*matches, root);
}

std::optional<QList<AXElement>> AtspiAccessibility::editableElements(const AXElement& root, int most)
{
    auto* handle = dynamic_cast<Handle*>(root.handle());
    if (!handle || handle->kind == Handle::Kind::systemWide || !isProcessTrusted())
        return std::nullopt;
    // The bridges read a count of 0 as no limit.
    return most > 0 ? matchingState(root, state::editable, most) : QList<AXElement>();
}

std::optional<AXValue> AtspiAccessibility::attribute(const AXElement& element, const QString& name)
{
    auto* handle = dynamic_cast<Handle*>(element.handle());
    if (!handle || handle->kind == Handle::Kind::systemWide || !isProcessTrusted())
        return std::nullopt;
    const AtspiCall target = call(element);
    if (!target.isPossible())
        return std::nullopt;

    if (name == QLatin1String("AXRole"))
        return roleName(element);
    if (name == QLatin1String("AXSubrole")) {
        const auto atspiRole = roleOf(element);
        if (!atspiRole)
            return std::nullopt;
        if (*atspiRole == role::frame || *atspiRole == role::window)
            return AXValue(QStringLiteral("AXStandardWindow"));
        if (*atspiRole == role::dialog)
            return AXValue(QStringLiteral("AXDialog"));
        if ((*atspiRole == role::entry || *atspiRole == role::text) && isSearchField(target.objectAttributes()))
            return AXValue(QStringLiteral("AXSearchField"));
        return std::nullopt;
    }
    if (name == QLatin1String("AXTitle")) {
        const auto value = target.property(accessibleInterface, QStringLiteral("Name"));
        return value ? std::optional<AXValue>(value->toString()) : std::nullopt;
    }
    if (name == QLatin1String("AXDescription")) {
        const auto value = target.property(accessibleInterface, QStringLiteral("Description"));
        return value ? std::optional<AXValue>(value->toString()) : std::nullopt;
    }
    if (name == QLatin1String("AXPlaceholderValue")) {
        const auto attributes = target.objectAttributes();
        const auto found = attributes.constFind(QStringLiteral("placeholder-text"));
        return found == attributes.cend() ? std::nullopt : std::optional<AXValue>(*found);
    }
    if (name == QLatin1String("AXPosition") || name == QLatin1String("AXSize") || name == QLatin1String("AXFrame")) {
        const auto frame = target.extents(pixelsPerPoint);
        if (!frame)
            return std::nullopt;
        if (name == QLatin1String("AXFrame"))
            return AXValue(*frame);
        return name == QLatin1String("AXPosition") ? AXValue(frame->topLeft()) : AXValue(frame->size());
    }
    if (name == QLatin1String("AXChildren")) {
        const auto children = target.first(accessibleInterface, QStringLiteral("GetChildren"));
        return children ? std::optional<AXValue>(elementsFrom(*children, element)) : std::nullopt;
    }
    if (name == QLatin1String("AXParent")) {
        const auto parent = target.property(accessibleInterface, QStringLiteral("Parent"));
        const auto reference = parent ? referenceFrom(*parent) : std::nullopt;
        return reference ? std::optional<AXValue>(objectElement(*reference, element)) : std::nullopt;
    }
    if (name == QLatin1String("AXWindows"))
        return AXValue(windowsOf(element));
    if (name == QLatin1String("AXFocusedWindow")) {
        const auto window = activeWindow(element);
        return window ? std::optional<AXValue>(*window) : std::nullopt;
    }
    if (name == QLatin1String("AXMainWindow")) {
        if (const auto window = activeWindow(element))
            return AXValue(*window);
        for (const AXElement& window : windowsOf(element)) {
            const auto states = call(window).states();
            if (states && has(*states, state::showing))
                return AXValue(window);
        }
        return std::nullopt;
    }
    if (name == QLatin1String("AXFocusedUIElement")) {
        const auto focused = focusedElement(element);
        return focused ? std::optional<AXValue>(*focused) : std::nullopt;
    }
    if (name == QLatin1String("AXFocused") || name == QLatin1String("AXMinimized") ||
        name == QLatin1String("AXSelected")) {
        const auto states = target.states();
        if (!states)
            return std::nullopt;
        const uint bit = name == QLatin1String("AXFocused") ? state::focused
            : name == QLatin1String("AXMinimized")          ? state::iconified
                                                            : state::selected;
        return AXValue(has(*states, bit));
    }
    if (name == QLatin1String("AXURL")) {
        // A page's address, which browsers give their documents: Firefox as "DocURL",
        // Chromium as "URI".
        const auto attributes = target.first(documentInterface, QStringLiteral("GetAttributes"));
        const auto values = attributes ? qdbus_cast<QMap<QString, QString>>(*attributes) : QMap<QString, QString>();
        for (const QString& key : {QStringLiteral("DocURL"), QStringLiteral("URI")})
            if (const QString address = values.value(key); !address.isEmpty())
                return AXValue(address);
        return std::nullopt;
    }
    if (name == QLatin1String("AXLinkedUIElements")) {
        // What the element controls: a browser's tab names the page it shows.
        const auto relations = target.first(accessibleInterface, QStringLiteral("GetRelationSet"));
        if (!relations || relations->userType() != qMetaTypeId<QDBusArgument>())
            return std::nullopt;
        QList<AXElement> linked;
        const auto argument = relations->value<QDBusArgument>();
        argument.beginArray();
        while (!argument.atEnd()) {
            uint type = 0;
            argument.beginStructure();
            argument >> type;
            argument.beginArray();
            while (!argument.atEnd()) {
                const Reference reference = readReference(argument);
                if (type == controllerFor && !reference.service.isEmpty() && reference.path != nullPath)
                    linked.append(objectElement(reference, element));
            }
            argument.endArray();
            argument.endStructure();
        }
        argument.endArray();
        return AXValue(linked);
    }
    if (name == QLatin1String("AXWindow")) {
        // The nearest window around the element, else the container just below the application.
        std::optional<AXElement> below;
        std::optional<AXElement> current = element;
        for (int level = 0; current && level < deepestNesting; ++level) {
            Accessibility::setMessagingTimeout(*current, messagingTimeout(element));
            const auto atspiRole = roleOf(*current);
            if (!atspiRole)
                return std::nullopt;
            if (*atspiRole == role::application) {
                const auto window = below ? asWindow(*below) : std::nullopt;
                return window ? std::optional<AXValue>(*window) : std::nullopt;
            }
            if (isWindowRole(*atspiRole))
                return AXValue(*current);
            below = current;
            const auto parent = attribute(*current, QStringLiteral("AXParent"));
            current = parent ? std::optional<AXElement>(std::get<AXElement>(*parent)) : std::nullopt;
        }
        return std::nullopt;
    }
    if (name == QLatin1String("AXEditableAncestor")) {
        // The outermost editable element around this one (itself included).
        const auto states = target.states();
        if (!states || !has(*states, state::editable))
            return std::nullopt;
        AXElement outermost = element;
        for (int level = 0; level < deepestNesting; ++level) {
            const auto parent = attribute(outermost, QStringLiteral("AXParent"));
            if (!parent)
                break;
            const AXElement parentElement = std::get<AXElement>(*parent);
            Accessibility::setMessagingTimeout(parentElement, messagingTimeout(element));
            const auto parentStates = call(parentElement).states();
            if (!parentStates || !has(*parentStates, state::editable))
                break;
            outermost = parentElement;
        }
        return AXValue(outermost);
    }
    if (name == QLatin1String("AXValue")) {
        const auto text = target.first(textInterface, QStringLiteral("GetText"), {0, -1});
        return text ? std::optional<AXValue>(text->toString()) : std::nullopt;
    }
    if (name == QLatin1String("AXSelectedTextRange") || name == QLatin1String("AXSelectedText")) {
        const auto selections = target.first(textInterface, QStringLiteral("GetNSelections"));
        AXTextRange range;
        if (selections && selections->toInt() > 0) {
            const auto bounds = target.method(textInterface, QStringLiteral("GetSelection"), {0});
            if (!bounds || bounds->size() < 2)
                return std::nullopt;
            range = {bounds->at(0).toInt(), bounds->at(1).toInt() - bounds->at(0).toInt()};
        } else {
            const auto caret = target.property(textInterface, QStringLiteral("CaretOffset"));
            if (!caret)
                return std::nullopt;
            range = {caret->toInt(), 0};
        }
        if (name == QLatin1String("AXSelectedTextRange"))
            return AXValue(range);
        const auto text = target.first(textInterface, QStringLiteral("GetText"),
                                       {int(range.location), int(range.location + range.length)});
        // A selection across embedded children (a web page's paragraphs under its document)
        // reads as object-replacement characters here; its words are not this element's.
        if (!text || text->toString().contains(QChar::ObjectReplacementCharacter))
            return std::nullopt;
        return AXValue(text->toString());
    }
    return std::nullopt;
}

bool AtspiAccessibility::setAttribute(const AXElement& element, const QString& name, const AXValue& value)
{
    if (!isProcessTrusted())
        return false;
    const AtspiCall target = call(element);
    if (name == QLatin1String("AXFocused") && value == AXValue(true)) {
        const auto grabbed = target.first(componentInterface, QStringLiteral("GrabFocus"));
        return grabbed && grabbed->toBool();
    }
    // The other switches ("AXManualAccessibility", "AXEnhancedUserInterface", "AXMain")
    // have no counterpart here: trees are exposed while the bus is enabled.
    return false;
}

std::optional<AXValue> AtspiAccessibility::parameterizedAttribute(const AXElement& element, const QString& name,
                                                                  const AXValue& parameter)
{
    const auto* range = std::get_if<AXTextRange>(&parameter);
    if (!isProcessTrusted() || name != QLatin1String("AXBoundsForRange") || !range)
        return std::nullopt;
    const auto reply =
        call(element).method(textInterface, QStringLiteral("GetRangeExtents"),
                             {int(range->location), int(range->location + range->length), screenCoordinates});
    if (!reply || reply->size() < 4)
        return std::nullopt;
    return AXValue(QRectF(reply->at(0).toInt() / pixelsPerPoint, reply->at(1).toInt() / pixelsPerPoint,
                          reply->at(2).toInt() / pixelsPerPoint, reply->at(3).toInt() / pixelsPerPoint));
}

bool AtspiAccessibility::performAction(const AXElement& element, const QString& action)
{
    if (!isProcessTrusted())
        return false;
    const AtspiCall target = call(element);
    if (action == QLatin1String("AXRaise"))
        return raise(element);
    if (action != QLatin1String("AXPress"))
        return false;
    const auto actions = target.first(actionInterface, QStringLiteral("GetActions"));
    if (!actions || actions->userType() != qMetaTypeId<QDBusArgument>())
        return false;
    const auto argument = actions->value<QDBusArgument>();
    int index = 0;
    int pressIndex = -1;
    argument.beginArray();
    while (!argument.atEnd()) {
        QString actionName, description, keys;
        argument.beginStructure();
        argument >> actionName >> description >> keys;
        argument.endStructure();
        if (pressIndex < 0 && pressNames.contains(actionName, Qt::CaseInsensitive))
            pressIndex = index;
        ++index;
    }
    argument.endArray();
    // Some browsers garble the list of all actions but name each one when asked alone.
    for (int each = 0; pressIndex < 0 && each < index; ++each) {
        const auto actionName = target.first(actionInterface, QStringLiteral("GetName"), {each});
        if (actionName && pressNames.contains(actionName->toString(), Qt::CaseInsensitive))
            pressIndex = each;
    }
    if (pressIndex < 0)
        return false;
    const auto done = target.first(actionInterface, QStringLiteral("DoAction"), {pressIndex});
    return done && done->toBool();
}

bool AtspiAccessibility::raise(const AXElement& window)
{
    const auto atspiRole = roleOf(window);
    const auto owner = processIdentifier(window);
    const auto frame = call(window).extents(pixelsPerPoint);
    const auto name = call(window).property(accessibleInterface, QStringLiteral("Name"));
    if (!atspiRole || !isWindowRole(*atspiRole) || !owner || !frame || !name || !raiseWindow)
        return false;
    // The X window of the same process with the same title; of several, the one whose
    // frame holds the window's contents.
    std::optional<WindowInfo> chosen;
    for (const WindowInfo& each : windows.windows({false, true})) {
        if (each.ownerPid != owner || each.title != name->toString())
            continue;
        if (!chosen || each.bounds.contains(frame->center()))
            chosen = each;
    }
    return chosen && raiseWindow(chosen->number);
}

std::optional<AXElement> AtspiAccessibility::childAt(const AXElement& element, QPointF point)
{
    const AtspiCall target = call(element);
    const auto child = target.first(componentInterface, QStringLiteral("GetAccessibleAtPoint"),
                                    {int(std::lround(point.x() * pixelsPerPoint)),
                                     int(std::lround(point.y() * pixelsPerPoint)), screenCoordinates});
    if (const auto reference = child ? referenceFrom(*child) : std::nullopt)
        return objectElement(*reference, element);
    // Some toolkits answer nothing for a moment while they lay out; the children's own
    // extents then tell, the last drawn over the earlier ones.
    const auto children = target.first(accessibleInterface, QStringLiteral("GetChildren"));
    if (!children)
        return std::nullopt;
    const QList<AXElement> elements = elementsFrom(*children, element);
    for (qsizetype index = std::min<qsizetype>(elements.size(), mostChildrenScanned) - 1; index >= 0; --index) {
        const AtspiCall each = call(elements[index]);
        const auto states = each.states();
        const auto frame = each.extents(pixelsPerPoint);
        if (states && has(*states, state::showing) && frame && boundsContain(*frame, point))
            return elements[index];
    }
    return std::nullopt;
}

std::optional<AXElement> AtspiAccessibility::deepestAt(const AXElement& start, QPointF point)
{
    AXElement current = start;
    for (int level = 0; level < deepestNesting; ++level) {
        const auto next = childAt(current, point);
        if (!next || *next == current)
            break;
        current = *next;
    }
    return current;
}

std::optional<AXElement> AtspiAccessibility::elementAtPosition(const AXElement& root, QPointF point)
{
    auto* handle = dynamic_cast<Handle*>(root.handle());
    if (!handle || !isProcessTrusted())
        return std::nullopt;
    AXElement application = root;
    if (handle->kind == Handle::Kind::systemWide) {
        // The application under the point is the owner of the frontmost window there. This
        // process's own windows never stand over another application's element: its panels
        // close before it works in another application, and what stays (a capture's flight,
        // tips) lets every click through.
        const auto window = windows.windowAt(point, ownProcess());
        qCInfo(logInput).nospace().noquote()
            << "under " << point << ": window "
            << (window ? QString::number(window->number, 16) : QStringLiteral("none")) << " of process "
            << (window ? window->ownerPid.value_or(0) : 0) << " in " << (window ? window->bounds : QRectF());
        if (!window || !window->ownerPid)
            return std::nullopt;
        application = applicationElement(*window->ownerPid);
        Accessibility::setMessagingTimeout(application, messagingTimeout(root));
    } else if (handle->kind == Handle::Kind::object) {
        const auto frame = call(root).extents(pixelsPerPoint);
        if (!frame || !boundsContain(*frame, point))
            return std::nullopt;
        return deepestAt(root, point);
    }
    // The window under the point: the one the window list names there, else the first
    // showing one that holds it.
    std::optional<AXElement> under;
    const auto listed = windows.windowAt(point, ownProcess());
    for (const AXElement& window : windowsOf(application)) {
        Accessibility::setMessagingTimeout(window, messagingTimeout(application));
        const AtspiCall target = call(window);
        const auto states = target.states();
        const auto frame = target.extents(pixelsPerPoint);
        if (!states || !has(*states, state::showing) || !frame || !boundsContain(*frame, point))
            continue;
        const auto name = target.property(accessibleInterface, QStringLiteral("Name"));
        if (listed && listed->title && name && name->toString() == *listed->title)
            return deepestAt(window, point);
        if (!under)
            under = window;
    }
    if (!under)
        return std::nullopt;
    return deepestAt(*under, point);
}

std::optional<qint32> AtspiAccessibility::processIdentifier(const AXElement& element)
{
    auto* handle = dynamic_cast<Handle*>(element.handle());
    if (!handle || handle->kind == Handle::Kind::systemWide)
        return std::nullopt;
    if (handle->kind == Handle::Kind::application)
        return handle->processIdentifier;
    return processOf(handle->service(), messagingTimeout(element));
}

} // namespace quorvel
