#include "platform/linux/x11/x11_screen_capture.h"

#include "platform/linux/x11/x11_display.h"
#include "platform/memory_pages.h"
#include "platform/window_list.h"

#include <QMutexLocker>

#include <xcb/composite.h>
#include <xcb/randr.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

namespace quorvel {

// The connection segments were attached over, for as long as it is open: the last picture
// over a segment may go on any thread, after the connection has closed.
struct SegmentServer {
    std::mutex mutex;
    xcb_connection_t* xcb = nullptr;
};

// A shared-memory segment the server writes pictures into, attached on both sides while a
// picture made over it lives: a screen of pixels is not held between captures.
struct SharedSegment {
    int id = -1;
    uchar* memory = nullptr;
    size_t size = 0;
    xcb_shm_seg_t segment = 0;
    std::shared_ptr<SegmentServer> server;
    bool attached = false;

    ~SharedSegment()
    {
        if (attached) {
            const std::lock_guard lock(server->mutex);
            if (server->xcb) {
                xcb_shm_detach(server->xcb, segment);
                xcb_flush(server->xcb);
            }
        }
        if (memory)
            shmdt(memory);
    }

    static void release(void* holder) { delete static_cast<std::shared_ptr<SharedSegment>*>(holder); }
};

namespace {

ScreenCaptureError failure(const char* text)
{
    return {QString::fromUtf8(text)};
}

QImage::Format formatOfDepth(uint8_t depth)
{
    return depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

} // namespace

struct X11ScreenCapture::Connection {
    xcb_connection_t* xcb = nullptr;
    xcb_screen_t* screen = nullptr;
    int screenNumber = 0;
    mutable bool sharedMemory = false;
    std::shared_ptr<SegmentServer> segmentServer = std::make_shared<SegmentServer>();
    bool composite = false;
    bool monitors = false;
    xcb_atom_t compositingManagerSelection = XCB_NONE;

    ~Connection()
    {
        {
            const std::lock_guard lock(segmentServer->mutex);
            segmentServer->xcb = nullptr;
        }
        xcb_disconnect(xcb);
    }

    static std::unique_ptr<Connection> open(const QByteArray& displayName);
    bool isBroken() const { return xcb_connection_has_error(xcb) != 0; }
    // Whether the server hands out pixels this backend reads: 32 bits per pixel in the
    // byte order of this machine, as every current X server does at depths 24 and 32.
    bool hasReadablePixels() const;

    // Each display by the name Qt gives its screen, with its pixels on the root window.
    QList<std::pair<QString, QRect>> displays(const QByteArray& displayName) const;
    // Pixels of `area` of `drawable`; a null image when the server refused.
    QImage grab(xcb_drawable_t drawable, const QRect& area) const;
    bool compositingManagerRuns() const;
    xcb_window_t topLevelOf(xcb_window_t window) const;
    std::optional<QRect> rootGeometryOf(xcb_window_t window) const;
    // Unmaps the mapped top-level windows of `windows` that meet `area`; the ones to map again.
    QList<xcb_window_t> hide(const QList<quint32>& windows, const QRect& area) const;
    void show(const QList<xcb_window_t>& windows) const;
    void sync() const { std::free(xcb_get_input_focus_reply(xcb, xcb_get_input_focus(xcb), nullptr)); }

private:
    QImage grabShared(xcb_drawable_t drawable, const QRect& area) const;
    // A new segment of `size` bytes attached on both sides, or null.
    std::shared_ptr<SharedSegment> segmentFor(size_t size) const;
    QImage grabPlain(xcb_drawable_t drawable, const QRect& area) const;
    QString atomName(xcb_atom_t atom) const;
};

std::unique_ptr<X11ScreenCapture::Connection> X11ScreenCapture::Connection::open(const QByteArray& displayName)
{
    auto connection = std::make_unique<Connection>();
    connection->xcb = xcb_connect(displayName.constData(), &connection->screenNumber);
    if (connection->isBroken())
        return nullptr;
    connection->segmentServer->xcb = connection->xcb;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection->xcb));
    for (int i = 0; i < connection->screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return nullptr;
    connection->screen = screens.data;
    xcb_connection_t* xcb = connection->xcb;

    const auto shm =
        X11Reply<xcb_shm_query_version_reply_t>(xcb_shm_query_version_reply(xcb, xcb_shm_query_version(xcb), nullptr));
    connection->sharedMemory = shm != nullptr;
    const auto composite = X11Reply<xcb_composite_query_version_reply_t>(xcb_composite_query_version_reply(
        xcb, xcb_composite_query_version(xcb, XCB_COMPOSITE_MAJOR_VERSION, XCB_COMPOSITE_MINOR_VERSION), nullptr));
    connection->composite = composite && (composite->major_version > 0 || composite->minor_version >= 2);
    const auto randr = X11Reply<xcb_randr_query_version_reply_t>(
        xcb_randr_query_version_reply(xcb, xcb_randr_query_version(xcb, 1, 5), nullptr));
    connection->monitors = randr && (randr->major_version > 1 || randr->minor_version >= 5);

    const QByteArray selection = "_NET_WM_CM_S" + QByteArray::number(connection->screenNumber);
    const auto interned = X11Reply<xcb_intern_atom_reply_t>(xcb_intern_atom_reply(
        xcb, xcb_intern_atom(xcb, 0, uint16_t(selection.size()), selection.constData()), nullptr));
    connection->compositingManagerSelection = interned ? interned->atom : XCB_NONE;
    return connection;
}

bool X11ScreenCapture::Connection::hasReadablePixels() const
{
    const xcb_setup_t* setup = xcb_get_setup(xcb);
    const bool littleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != littleEndian)
        return false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0; xcb_format_next(&formats))
        if (formats.data->depth == screen->root_depth)
            return formats.data->bits_per_pixel == 32 && screen->root_depth >= 24;
    return false;
}

QString X11ScreenCapture::Connection::atomName(xcb_atom_t atom) const
{
    const auto name =
        X11Reply<xcb_get_atom_name_reply_t>(xcb_get_atom_name_reply(xcb, xcb_get_atom_name(xcb, atom), nullptr));
    if (!name)
        return {};
    return QString::fromUtf8(xcb_get_atom_name_name(name.get()), xcb_get_atom_name_name_length(name.get()));
}

QList<std::pair<QString, QRect>> X11ScreenCapture::Connection::displays(const QByteArray& displayName) const
{
    QList<std::pair<QString, QRect>> found;
    if (monitors) {
        const auto reply = X11Reply<xcb_randr_get_monitors_reply_t>(
            xcb_randr_get_monitors_reply(xcb, xcb_randr_get_monitors(xcb, screen->root, 1), nullptr));
        if (reply)
            for (auto each = xcb_randr_get_monitors_monitors_iterator(reply.get()); each.rem > 0;
                 xcb_randr_monitor_info_next(&each))
                found.append({atomName(each.data->name),
                              QRect(each.data->x, each.data->y, each.data->width, each.data->height)});
    }
    if (found.isEmpty()) {
        // A server without monitors shows the whole screen as one, which Qt names after
        // the display and the screen's number (":0.0").
        QByteArray server = displayName;
        if (const qsizetype dot = server.lastIndexOf('.'); dot > server.lastIndexOf(':'))
            server.truncate(dot);
        found.append({QString::fromLocal8Bit(server) + u'.' + QString::number(screenNumber),
                      QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels)});
    }
    return found;
}

QImage X11ScreenCapture::Connection::grab(xcb_drawable_t drawable, const QRect& area) const
{
    if (area.isEmpty())
        return {};
    if (sharedMemory) {
        QImage picture = grabShared(drawable, area);
        if (!picture.isNull())
            return picture;
    }
    return grabPlain(drawable, area);
}

std::shared_ptr<SharedSegment> X11ScreenCapture::Connection::segmentFor(size_t size) const
{
    auto made = std::make_shared<SharedSegment>();
    made->server = segmentServer;
    made->id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (made->id < 0)
        return nullptr;
    void* memory = shmat(made->id, nullptr, 0);
    if (memory != reinterpret_cast<void*>(-1)) {
        made->memory = static_cast<uchar*>(memory);
        made->size = size;
        made->segment = xcb_generate_id(xcb);
    }
    const auto attached =
        made->memory ? xcb_shm_attach_checked(xcb, made->segment, uint32_t(made->id), 0) : xcb_void_cookie_t{};
    const auto refused = made->memory ? X11Reply<xcb_generic_error_t>(xcb_request_check(xcb, attached)) : nullptr;
    // Marked for removal at once, so it goes with the last detach whatever happens.
    shmctl(made->id, IPC_RMID, nullptr);
    if (!made->memory || refused) {
        sharedMemory = false; // a server that cannot reach this memory never will
        return nullptr;
    }
    made->attached = true;
    return made;
}

QImage X11ScreenCapture::Connection::grabShared(xcb_drawable_t drawable, const QRect& area) const
{
    const qsizetype bytesPerLine = qsizetype(area.width()) * 4;
    std::shared_ptr<SharedSegment> shared = segmentFor(size_t(bytesPerLine) * size_t(area.height()));
    if (!shared)
        return {};
    const auto asked = xcb_shm_get_image(xcb, drawable, int16_t(area.x()), int16_t(area.y()), uint16_t(area.width()),
                                         uint16_t(area.height()), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, shared->segment, 0);
    xcb_flush(xcb);
    // While the server fills the segment: mapped at once, its pages cost no fault each when
    // the picture is read, and the server finds them made.
    mapPagesNow(shared->memory, shared->size, FirstUse::reading);
    const auto reply = X11Reply<xcb_shm_get_image_reply_t>(xcb_shm_get_image_reply(xcb, asked, nullptr));
    if (!reply)
        return {};
    uchar* memory = shared->memory;
    return QImage(memory, area.width(), area.height(), bytesPerLine, formatOfDepth(reply->depth),
                  &SharedSegment::release, new std::shared_ptr<SharedSegment>(std::move(shared)));
}

QImage X11ScreenCapture::Connection::grabPlain(xcb_drawable_t drawable, const QRect& area) const
{
    const auto reply = X11Reply<xcb_get_image_reply_t>(
        xcb_get_image_reply(xcb,
                            xcb_get_image(xcb, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, int16_t(area.x()),
                                          int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), ~0u),
                            nullptr));
    const qsizetype bytesPerLine = qsizetype(area.width()) * 4;
    if (!reply || xcb_get_image_data_length(reply.get()) < bytesPerLine * area.height())
        return {};
    QImage picture(area.size(), formatOfDepth(reply->depth));
    const uint8_t* data = xcb_get_image_data(reply.get());
    for (int y = 0; y < area.height(); ++y)
        std::memcpy(picture.scanLine(y), data + y * bytesPerLine, size_t(bytesPerLine));
    return picture;
}

bool X11ScreenCapture::Connection::compositingManagerRuns() const
{
    if (!composite || compositingManagerSelection == XCB_NONE)
        return false;
    const auto owner = X11Reply<xcb_get_selection_owner_reply_t>(
        xcb_get_selection_owner_reply(xcb, xcb_get_selection_owner(xcb, compositingManagerSelection), nullptr));
    return owner && owner->owner != XCB_NONE;
}

xcb_window_t X11ScreenCapture::Connection::topLevelOf(xcb_window_t window) const
{
    // A window manager puts its frame between the root and the application's window.
    for (xcb_window_t current = window;;) {
        const auto tree =
            X11Reply<xcb_query_tree_reply_t>(xcb_query_tree_reply(xcb, xcb_query_tree(xcb, current), nullptr));
        if (!tree)
            return XCB_NONE;
        if (tree->parent == screen->root || tree->parent == XCB_NONE)
            return current;
        current = tree->parent;
    }
}

std::optional<QRect> X11ScreenCapture::Connection::rootGeometryOf(xcb_window_t window) const
{
    const auto geometry = xcb_get_geometry(xcb, window);
    const auto origin = xcb_translate_coordinates(xcb, window, screen->root, 0, 0);
    const auto size = X11Reply<xcb_get_geometry_reply_t>(xcb_get_geometry_reply(xcb, geometry, nullptr));
    const auto place =
        X11Reply<xcb_translate_coordinates_reply_t>(xcb_translate_coordinates_reply(xcb, origin, nullptr));
    if (!size || !place)
        return std::nullopt;
    const int border = size->border_width;
    return QRect(place->dst_x - border, place->dst_y - border, size->width + 2 * border, size->height + 2 * border);
}

QList<xcb_window_t> X11ScreenCapture::Connection::hide(const QList<quint32>& windows, const QRect& area) const
{
    QList<xcb_window_t> hidden;
    for (const quint32 window : windows) {
        const xcb_window_t topLevel = topLevelOf(window);
        if (topLevel == XCB_NONE || hidden.contains(topLevel))
            continue;
        const auto attributes = X11Reply<xcb_get_window_attributes_reply_t>(
            xcb_get_window_attributes_reply(xcb, xcb_get_window_attributes(xcb, topLevel), nullptr));
        const std::optional<QRect> geometry = rootGeometryOf(topLevel);
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || !geometry || !geometry->intersects(area))
            continue;
        xcb_unmap_window(xcb, topLevel);
        hidden.append(topLevel);
    }
    if (!hidden.isEmpty())
        sync();
    return hidden;
}

void X11ScreenCapture::Connection::show(const QList<xcb_window_t>& windows) const
{
    if (windows.isEmpty())
        return;
    for (auto window = windows.crbegin(); window != windows.crend(); ++window)
        xcb_map_window(xcb, *window);
    sync();
}

X11ScreenCapture::X11ScreenCapture(QByteArray displayName, const WindowList& windowList, qreal pixelsPerPoint,
                                   std::chrono::milliseconds redrawWait)
    : displayName(std::move(displayName))
    , windowList(windowList)
    , pixelsPerPoint(pixelsPerPoint > 0 ? pixelsPerPoint : 1.0)
    , redrawWait(redrawWait)
{
}

X11ScreenCapture::~X11ScreenCapture() = default;

X11ScreenCapture::Connection* X11ScreenCapture::connection() const
{
    if (openConnection && openConnection->isBroken())
        openConnection.reset();
    if (!openConnection && !displayName.isEmpty())
        openConnection = Connection::open(displayName);
    return openConnection.get();
}

ScreenCaptureResult<ShareableContent> X11ScreenCapture::shareableContent() const
{
    QList<ShareableDisplay> displays;
    {
        QMutexLocker lock(&mutex);
        const Connection* x11 = connection();
        if (!x11)
            return failure("There is no X11 display to capture.");
        for (const auto& [name, pixels] : x11->displays(displayName))
            displays.append(
                {displayNumberOf(name),
                 QRectF(QPointF(pixels.topLeft()) / pixelsPerPoint, QSizeF(pixels.size()) / pixelsPerPoint)});
    }
    return shareableContentOf(displays, windowList);
}

bool X11ScreenCapture::hasScreenCaptureAccess() const
{
    QMutexLocker lock(&mutex);
    const Connection* x11 = connection();
    return x11 && x11->hasReadablePixels() && !x11->grab(x11->screen->root, QRect(0, 0, 1, 1)).isNull();
}

bool X11ScreenCapture::showsTranslucency() const
{
    QMutexLocker lock(&mutex);
    const Connection* x11 = connection();
    return x11 && x11->compositingManagerRuns();
}

ScreenCaptureResult<QImage> X11ScreenCapture::capture(const DisplayShot& shot) const
{
    QMutexLocker lock(&mutex);
    const Connection* x11 = connection();
    if (!x11)
        return failure("There is no X11 display to capture.");
    if (!x11->hasReadablePixels())
        return failure("The X11 display uses a pixel format that cannot be read.");
    std::optional<QRect> displayPixels;
    for (const auto& [name, pixels] : x11->displays(displayName))
        if (displayNumberOf(name) == shot.displayID)
            displayPixels = pixels;
    if (!displayPixels)
        return failure("The display is not connected any more.");

    QRect area = *displayPixels;
    if (shot.sourceRect) {
        const QRectF source(shot.sourceRect->topLeft() * pixelsPerPoint, shot.sourceRect->size() * pixelsPerPoint);
        area = source.translated(displayPixels->topLeft()).toAlignedRect().intersected(*displayPixels);
    }
    if (area.isEmpty())
        return failure("The area lies outside the display.");

    const QList<xcb_window_t> hidden = x11->hide(shot.excludedWindowIDs, area);
    if (!hidden.isEmpty())
        std::this_thread::sleep_for(redrawWait);
    const QImage picture = x11->grab(x11->screen->root, area);
    x11->show(hidden);
    if (picture.isNull())
        return failure("The X server refused to give the screen's pixels.");
    const QSize output = shot.outputSize.isEmpty() ? area.size() : shot.outputSize;
    return cutAndScale(picture, picture.rect(), output);
}

ScreenCaptureResult<QImage> X11ScreenCapture::capture(const WindowShot& shot) const
{
    const std::optional<WindowInfo> window = windowList.window(shot.windowID);
    if (!window || !window->isOnScreen)
        return failure("The window is not on screen.");
    const QRectF framePoints = window->bounds;

    QMutexLocker lock(&mutex);
    const Connection* x11 = connection();
    if (!x11)
        return failure("There is no X11 display to capture.");
    if (!x11->hasReadablePixels())
        return failure("The X11 display uses a pixel format that cannot be read.");
    const QRect frame =
        QRectF(framePoints.topLeft() * pixelsPerPoint, framePoints.size() * pixelsPerPoint).toAlignedRect();
    QRect area = frame;
    if (shot.sourceRect)
        area = QRectF(shot.sourceRect->topLeft() * pixelsPerPoint, shot.sourceRect->size() * pixelsPerPoint)
                   .translated(frame.topLeft())
                   .toAlignedRect()
                   .intersected(frame);
    if (area.isEmpty())
        return failure("The area lies outside the window.");

    QImage picture;
    const xcb_window_t topLevel = x11->topLevelOf(shot.windowID);
    const std::optional<QRect> topLevelArea = topLevel ? x11->rootGeometryOf(topLevel) : std::nullopt;
    if (topLevelArea && x11->compositingManagerRuns()) {
        // The compositing manager keeps every top-level window whole off screen.
        const xcb_pixmap_t pixmap = xcb_generate_id(x11->xcb);
        xcb_composite_name_window_pixmap(x11->xcb, topLevel, pixmap);
        picture = x11->grab(
            pixmap, area.translated(-topLevelArea->topLeft()).intersected(QRect(QPoint(), topLevelArea->size())));
        xcb_free_pixmap(x11->xcb, pixmap);
    } else {
        const QRect screen(0, 0, x11->screen->width_in_pixels, x11->screen->height_in_pixels);
        area = area.intersected(screen);
        QList<quint32> others = shot.excludedWindowIDs;
        others.removeAll(shot.windowID);
        const QList<xcb_window_t> hidden = x11->hide(others, area);
        if (!hidden.isEmpty())
            std::this_thread::sleep_for(redrawWait);
        picture = x11->grab(x11->screen->root, area);
        x11->show(hidden);
    }
    if (picture.isNull())
        return failure("The X server refused to give the window's pixels.");
    const QSize output = shot.outputSize.isEmpty() ? picture.size() : shot.outputSize;
    return cutAndScale(picture, picture.rect(), output);
}

} // namespace quorvel
