#include "support/terminal_text.h"

#include <QFile>
#include <QThread>

#include <cstdlib>

namespace quorvel::test {

namespace {

// The terminal's own colours: black letters on white.
constexpr QRgb letters = 0xff000000;

// The top-level window titled `title`, from the window manager's list of clients (a terminal
// names itself in the old way only).
std::optional<xcb_window_t> clientTitled(X11TestClient& x11, const QString& title)
{
    auto* list = xcb_get_property_reply(
        x11.connection,
        xcb_get_property(x11.connection, 0, x11.root, x11.atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 1024), nullptr);
    if (!list)
        return std::nullopt;
    std::optional<xcb_window_t> found;
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(list));
    const int count = xcb_get_property_value_length(list) / int(sizeof(xcb_window_t));
    for (int i = 0; i < count && !found; ++i) {
        auto* named = xcb_get_property_reply(
            x11.connection,
            xcb_get_property(x11.connection, 0, windows[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr);
        if (named &&
            QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(named)),
                              xcb_get_property_value_length(named)) == title)
            found = windows[i];
        free(named);
    }
    free(list);
    return found;
}

// Where `window` shows on the screen.
std::optional<QRect> placeOf(X11TestClient& x11, xcb_window_t window)
{
    auto* geometry = xcb_get_geometry_reply(x11.connection, xcb_get_geometry(x11.connection, window), nullptr);
    auto* moved = xcb_translate_coordinates_reply(
        x11.connection, xcb_translate_coordinates(x11.connection, window, x11.root, 0, 0), nullptr);
    std::optional<QRect> place;
    if (geometry && moved)
        place = QRect(moved->dst_x, moved->dst_y, geometry->width, geometry->height);
    free(geometry);
    free(moved);
    return place;
}

// The box around the pixels of the terminal's letters in `picture`.
QRect lettersIn(const QImage& picture)
{
    QRect box;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (row[x] == letters)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

QStringList terminalParagraph()
{
    return {
        QStringLiteral("The morning train left the station a little after seven, carrying"),
        QStringLiteral("workers, students and a few tired travellers toward the city. Rain"),
        QStringLiteral("had fallen through the night, and the fields beside the track shone"),
        QStringLiteral("under a pale grey sky. In the third carriage an old man read his"),
        QStringLiteral("newspaper slowly, folding each page with great care before turning"),
        QStringLiteral("to the next one. Across from him a young woman wrote in a notebook,"),
        QStringLiteral("pausing now and then to look out of the window at the passing farms."),
        QStringLiteral("Nobody spoke much. The rhythm of the wheels filled the quiet, steady"),
        QStringLiteral("and patient, like a clock that had never learned to hurry. When the"),
        QStringLiteral("train slowed for the bridge, a flock of birds rose from the river and"),
        QStringLiteral("turned together above the water before settling again on the far"),
        QStringLiteral("bank. The old man lowered his paper to watch them, and for a moment"),
        QStringLiteral("his face looked younger. Then the carriage rocked, the bridge passed"),
        QStringLiteral("behind them, and the city began to appear: first the chimneys, then"),
        QStringLiteral("the towers, then the long rows of houses with their small gardens."),
        QStringLiteral("The young woman closed her notebook and smiled, because she had just"),
        QStringLiteral("finished the last page of the story she had been writing all winter."),
        QStringLiteral("Outside, the rain had stopped and the light was growing warmer."),
    };
}

QStringList terminalListing()
{
    QStringList lines;
    const QStringList details = {
        QStringLiteral("mail jan.kowalski@example.com about the March invoice"),
        QStringLiteral("card 4111 1111 1111 1111 expires 04/29"),
        QStringLiteral("export OPENAI_API_KEY=sk-proj-7fG3kLm9QxR2vT8wZ1bN4cY6"),
        QStringLiteral("transfer to PL61 1090 1014 0000 0712 1981 2874 by Friday"),
    };
    for (int line = 0; line < 24; ++line) {
        lines.append(QStringLiteral("-rw-r--r-- 1 anna staff %1 Dec %2 10:%3 report-%4.txt")
                         .arg(1000 + line * 731, 7)
                         .arg(1 + line % 28, 2)
                         .arg(line * 2 % 60, 2, 10, QLatin1Char('0'))
                         .arg(line));
        if (line % 6 == 5)
            lines.append(details.at(line / 6));
    }
    return lines;
}

QImage screenPicture(X11TestClient& x11, QRect area)
{
    auto* image =
        xcb_get_image_reply(x11.connection,
                            xcb_get_image(x11.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, x11.root, int16_t(area.x()),
                                          int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), ~0u),
                            nullptr);
    if (!image)
        return {};
    QImage picture(area.size(), QImage::Format_RGB32);
    const auto* data = xcb_get_image_data(image);
    for (int y = 0; y < area.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        memcpy(row, data + qsizetype(y) * area.width() * 4, size_t(area.width()) * 4);
        // The server leaves the fourth byte unused; the picture's pixels are opaque.
        for (int x = 0; x < area.width(); ++x)
            row[x] |= 0xff000000;
    }
    free(image);
    return picture;
}

TerminalText::TerminalText(RealDesktop& desktop)
    : desktop(desktop)
    , x11(desktop.display())
{
}

std::optional<QRect> TerminalText::show(const QStringList& lines, std::optional<QPoint> at, const QString& title)
{
    const QString path = folder.filePath(title);
    QFile text(path);
    if (!text.open(QIODevice::WriteOnly))
        return std::nullopt;
    text.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    text.close();
    qsizetype widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, line.size());
    QStringList arguments = {QStringLiteral("-title"), title};
    if (at)
        arguments << QStringLiteral("-geometry")
                  << QStringLiteral("%1x%2+%3+%4").arg(widest + 8).arg(lines.size() + 4).arg(at->x()).arg(at->y());
    else
        arguments << QStringLiteral("-maximized");
    // The cursor hidden, the text shown, and the terminal left open.
    arguments << QStringLiteral("-e") << QStringLiteral("sh") << QStringLiteral("-c")
              << QStringLiteral("printf '\\033[?25l'; cat '%1'; exec sleep 3600").arg(path);
    if (!desktop.launch(QStringLiteral("xterm"), arguments))
        return std::nullopt;
    std::optional<QRect> ink;
    QRect shown;
    // Shown once two looks a moment apart find the same letters.
    RealDesktop::waitUntil(
        [&] {
            const std::optional<xcb_window_t> window = clientTitled(x11, title);
            const std::optional<QRect> place = window ? placeOf(x11, *window) : std::nullopt;
            if (!place)
                return false;
            const QRect seen = lettersIn(screenPicture(x11, *place)).translated(place->topLeft());
            if (!seen.isEmpty() && seen == shown)
                ink = seen;
            shown = seen;
            QThread::msleep(100);
            return ink.has_value();
        },
        std::chrono::seconds(20));
    return ink;
}

} // namespace quorvel::test
