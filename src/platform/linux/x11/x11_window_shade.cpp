#include "platform/linux/x11/x11_window_shade.h"

#include "platform/linux/x11/x11_compositing.h"
#include "platform/linux/x11/x11_display.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/render.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace quorvel {

namespace {

std::optional<xcb_render_pictformat_t> formatOfVisual(xcb_connection_t* connection, xcb_visualid_t visual)
{
    const X11Reply<xcb_render_query_pict_formats_reply_t> formats(
        xcb_render_query_pict_formats_reply(connection, xcb_render_query_pict_formats(connection), nullptr));
    if (!formats)
        return std::nullopt;
    for (auto screen = xcb_render_query_pict_formats_screens_iterator(formats.get()); screen.rem;
         xcb_render_pictscreen_next(&screen))
        for (auto depth = xcb_render_pictscreen_depths_iterator(screen.data); depth.rem;
             xcb_render_pictdepth_next(&depth))
            for (auto each = xcb_render_pictdepth_visuals_iterator(depth.data); each.rem;
                 xcb_render_pictvisual_next(&each))
                if (each.data->visual == visual)
                    return each.data->format;
    return std::nullopt;
}

} // namespace

void shadeWhatTheWindowCovers(const QWindow& window, qreal alpha)
{
    if (alpha <= 0 || !window.isVisible() || !window.handle() ||
        QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || qtWindowsBlendTranslucency())
        return;
    const xcb_query_extension_reply_t* render = xcb_get_extension_data(connection, &xcb_render_id);
    if (!render || !render->present)
        return;
    // Qt's connection, so these requests reach the server after the window's map.
    const auto id = xcb_window_t(window.winId());
    const X11Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return;
    const std::optional<xcb_render_pictformat_t> format = formatOfVisual(connection, attributes->visual);
    if (!format)
        return;
    const xcb_render_picture_t picture = xcb_generate_id(connection);
    xcb_render_create_picture(connection, picture, id, *format, 0, nullptr);
    // Eight bits of alpha, as the window's own drawing rounds the shade.
    const auto eightBits = std::uint16_t(std::lround(std::min(alpha, 1.0) * 255));
    const xcb_render_color_t black{0, 0, 0, std::uint16_t(eightBits * 257)};
    const QSize pixels = (QSizeF(window.size()) * window.devicePixelRatio()).toSize();
    const xcb_rectangle_t all{0, 0, std::uint16_t(pixels.width()), std::uint16_t(pixels.height())};
    xcb_render_fill_rectangles(connection, XCB_RENDER_PICT_OP_OVER, picture, black, 1, &all);
    xcb_render_free_picture(connection, picture);
    xcb_flush(connection);
}

} // namespace quorvel
