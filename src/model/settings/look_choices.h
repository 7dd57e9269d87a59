#pragma once

#include "model/settings/raw_value.h"

#include <QColor>
#include <QIcon>
#include <QString>

#include <optional>

namespace quorvel {

// How the application looks and which of its parts the user switched on. The settings
// store keeps one raw value of each and decides what an unreadable one becomes.

enum class Theme { system, light, dark };
enum class AccentChoice { ruby, blue, green, amber, ink };
// Where small panels appear.
enum class PanelCorner { bottomCenter, topRight, topLeft, bottomRight, bottomLeft };
// The tray icon.
enum class MenuBarStyle { mark, viewfinder, dot };
// The application icon.
enum class AppIcon { classic, keycap, flat, native, quiet, graphite, black, screen };
enum class Feature { screenshots, recordings, text, pages, files, voice };

// The localised titles the appearance page and the setup list.
QString title(PanelCorner corner);
QString title(MenuBarStyle style);
QString title(AppIcon icon);
QString title(Feature feature);

// An opaque sRGB colour.
QColor color(AccentChoice accent);

// The tray picture, a mask that the tray tints itself (its size is the icon's only
// available size, in points); none when its drawing is missing.
std::optional<QIcon> image(MenuBarStyle style);
// The application icon "DockIcon-" + the raw value; none when its drawing is missing.
std::optional<QIcon> image(AppIcon icon);

inline size_t qHash(Feature feature, size_t seed = 0)
{
    return ::qHash(int(feature), seed);
}

template <> struct RawValues<Theme> {
    static constexpr std::array table{
        std::pair{Theme::system, std::string_view("system")},
        std::pair{Theme::light, std::string_view("light")},
        std::pair{Theme::dark, std::string_view("dark")},
    };
};

template <> struct RawValues<AccentChoice> {
    static constexpr std::array table{
        std::pair{AccentChoice::ruby, std::string_view("ruby")},
        std::pair{AccentChoice::blue, std::string_view("blue")},
        std::pair{AccentChoice::green, std::string_view("green")},
        std::pair{AccentChoice::amber, std::string_view("amber")},
        std::pair{AccentChoice::ink, std::string_view("ink")},
    };
};

template <> struct RawValues<PanelCorner> {
    static constexpr std::array table{
        std::pair{PanelCorner::bottomCenter, std::string_view("bottomCenter")},
        std::pair{PanelCorner::topRight, std::string_view("topRight")},
        std::pair{PanelCorner::topLeft, std::string_view("topLeft")},
        std::pair{PanelCorner::bottomRight, std::string_view("bottomRight")},
        std::pair{PanelCorner::bottomLeft, std::string_view("bottomLeft")},
    };
};

template <> struct RawValues<MenuBarStyle> {
    static constexpr std::array table{
        std::pair{MenuBarStyle::mark, std::string_view("mark")},
        std::pair{MenuBarStyle::viewfinder, std::string_view("viewfinder")},
        std::pair{MenuBarStyle::dot, std::string_view("dot")},
    };
};

template <> struct RawValues<AppIcon> {
    static constexpr std::array table{
        std::pair{AppIcon::classic, std::string_view("classic")},
        std::pair{AppIcon::keycap, std::string_view("keycap")},
        std::pair{AppIcon::flat, std::string_view("flat")},
        std::pair{AppIcon::native, std::string_view("native")},
        std::pair{AppIcon::quiet, std::string_view("quiet")},
        std::pair{AppIcon::graphite, std::string_view("graphite")},
        std::pair{AppIcon::black, std::string_view("black")},
        std::pair{AppIcon::screen, std::string_view("screen")},
    };
};

template <> struct RawValues<Feature> {
    static constexpr std::array table{
        std::pair{Feature::screenshots, std::string_view("screenshots")},
        std::pair{Feature::recordings, std::string_view("recordings")},
        std::pair{Feature::text, std::string_view("text")},
        std::pair{Feature::pages, std::string_view("pages")},
        std::pair{Feature::files, std::string_view("files")},
        std::pair{Feature::voice, std::string_view("voice")},
    };
};

} // namespace quorvel
