#include "model/settings/look_choices.h"

#include "model/settings/choice_text.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QtMath>

namespace quorvel {

namespace {

// Symbol drawings are sized in points for the default text size of a symbol.
constexpr qreal defaultSymbolPointSize = 13;

// The drawing at `path` rendered for each of `sizes` (points) at single and double
// density; none when the drawing is missing or unreadable.
std::optional<QIcon> renderedIcon(const QString& path, const QList<QSize>& sizes)
{
    if (!QFile::exists(path))
        return std::nullopt;
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return std::nullopt;
    QIcon icon;
    for (const QSize& size : sizes) {
        for (const int density : {1, 2}) {
            QImage image(size * density, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            renderer.render(&painter);
            painter.end();
            image.setDevicePixelRatio(density);
            icon.addPixmap(QPixmap::fromImage(image));
        }
    }
    return icon;
}

QSize symbolSize(const QString& path, qreal pointSize)
{
    const QSizeF natural = QSvgRenderer(path).defaultSize();
    const QSizeF scaled = natural * (pointSize / defaultSymbolPointSize);
    return {qCeil(scaled.width()), qCeil(scaled.height())};
}

// A tray picture: drawn in black with alpha, tinted by the tray (a mask icon).
std::optional<QIcon> templateIcon(const QString& path, QSize size)
{
    auto icon = renderedIcon(path, {size});
    if (icon)
        icon->setIsMask(true);
    return icon;
}

} // namespace

QString title(PanelCorner corner)
{
    static const char* const titles[] = {"Bottom center", "Top right", "Top left", "Bottom right", "Bottom left"};
    return localizedCaseText(corner, titles);
}

QString title(MenuBarStyle style)
{
    static const char* const titles[] = {"Quorvel mark", "Viewfinder", "Small square"};
    return localizedCaseText(style, titles);
}

QString title(AppIcon icon)
{
    static const char* const titles[] = {"Classic", "Beige key", "Flat",  "Light",
                                         "Quiet",   "Graphite",  "Black", "Screen blue"};
    return localizedCaseText(icon, titles);
}

QString title(Feature feature)
{
    static const char* const titles[] = {"Screenshots", "Screen recordings", "Selected text",
                                         "Web pages",   "Files and videos",  "Dictation and voice commands"};
    return localizedCaseText(feature, titles);
}

QColor color(AccentChoice accent)
{
    switch (accent) {
    case AccentChoice::ruby:
        return QColor::fromRgbF(0.784f, 0.282f, 0.122f);
    case AccentChoice::blue:
        return QColor::fromRgbF(0.227f, 0.184f, 0.62f);
    case AccentChoice::green:
        return QColor::fromRgbF(0.204f, 0.827f, 0.6f);
    case AccentChoice::amber:
        return QColor::fromRgbF(1.0f, 0.663f, 0.275f);
    case AccentChoice::ink:
        return QColor::fromRgbF(0.169f, 0.137f, 0.106f);
    }
    Q_UNREACHABLE();
}

std::optional<QIcon> image(MenuBarStyle style)
{
    switch (style) {
    case MenuBarStyle::mark:
        return templateIcon(QStringLiteral(":/images/MenuBarIcon.svg"), QSize(18, 18));
    case MenuBarStyle::viewfinder: {
        const QString path = QStringLiteral(":/symbols/viewfinder.svg");
        return templateIcon(path, symbolSize(path, defaultSymbolPointSize));
    }
    case MenuBarStyle::dot: {
        const QString path = QStringLiteral(":/symbols/square.fill.svg");
        return templateIcon(path, symbolSize(path, 8));
    }
    }
    Q_UNREACHABLE();
}

std::optional<QIcon> image(AppIcon icon)
{
    return renderedIcon(QStringLiteral(":/images/DockIcon-%1.svg").arg(rawValue(icon)),
                        {QSize(16, 16), QSize(32, 32), QSize(64, 64), QSize(128, 128), QSize(256, 256)});
}

} // namespace quorvel
