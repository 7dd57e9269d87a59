#include "hub/appearance/look_preview.h"

#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "panels/paint.h"
#include "panels/typeface.h"

#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <cmath>

namespace quorvel {

namespace {

constexpr qreal cornerRadius = 10;
constexpr qreal dimOpacity = 0.32;
constexpr qreal selectionScale = 0.42;
constexpr QPointF selectionCentre{0.32, 0.52};
constexpr qreal frameWidth = 2;
constexpr QMarginsF badgePadding{10, 6, 10, 6};

QFont badgeFont()
{
    return systemFont(10, QFont::Medium);
}

} // namespace

LookPreviewLayout LookPreviewLayout::of(const QRectF& bounds, PanelCorner corner, const QSizeF& badgeSize)
{
    LookPreviewLayout layout;
    QSizeF size(bounds.width(), bounds.width() / aspectRatio);
    if (size.height() > bounds.height())
        size = QSizeF(bounds.height() * aspectRatio, bounds.height());
    layout.screen = QRectF(bounds.center() - QPointF(size.width() / 2, size.height() / 2), size);
    const QRectF& screen = layout.screen;

    const QSizeF selected(screen.width() * selectionScale, screen.height() * selectionScale);
    const QPointF centre(screen.left() + screen.width() * selectionCentre.x(),
                         screen.top() + screen.height() * selectionCentre.y());
    layout.selection = QRectF(centre - QPointF(selected.width() / 2, selected.height() / 2), selected);

    const qreal left = screen.left() + badgeInset;
    const qreal right = screen.right() - badgeInset - badgeSize.width();
    const qreal top = screen.top() + badgeInset;
    const qreal bottom = screen.bottom() - badgeInset - badgeSize.height();
    QPointF origin;
    switch (corner) {
    case PanelCorner::bottomCenter:
        origin = {screen.center().x() - badgeSize.width() / 2, bottom};
        break;
    case PanelCorner::topRight:
        origin = {right, top};
        break;
    case PanelCorner::topLeft:
        origin = {left, top};
        break;
    case PanelCorner::bottomRight:
        origin = {right, bottom};
        break;
    case PanelCorner::bottomLeft:
        origin = {left, bottom};
        break;
    }
    layout.badge = QRectF(origin, badgeSize);
    return layout;
}

LookPreview::LookPreview(Preferences& preferences, QWidget* parent)
    : QWidget(parent)
    , preferences(preferences)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (auto changed : {&Preferences::accentChanged, &Preferences::dimScreenChanged, &Preferences::panelCornerChanged,
                         &Preferences::themeChanged})
        connect(&preferences, changed, this, qOverload<>(&QWidget::update));
}

QString LookPreview::badgeText()
{
    return localizedText(QStringLiteral("Pasted into your agent"));
}

QSizeF LookPreview::badgeSize()
{
    const QFontMetricsF metrics(badgeFont());
    return {std::ceil(metrics.horizontalAdvance(badgeText())) + badgePadding.left() + badgePadding.right(),
            std::ceil(metrics.height()) + badgePadding.top() + badgePadding.bottom()};
}

LookPreviewLayout LookPreview::currentLayout() const
{
    return LookPreviewLayout::of(QRectF(rect()), preferences.panelCorner(), badgeSize());
}

int LookPreview::heightForWidth(int width) const
{
    return int(std::round(width / LookPreviewLayout::aspectRatio));
}

QSize LookPreview::sizeHint() const
{
    return {400, heightForWidth(400)};
}

const QImage& LookPreview::screenPicture(const QSize& size) const
{
    if (picture.size() != size) {
        picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QSvgRenderer renderer(QStringLiteral(":/images/PracticeScreen.svg"));
        QPainter painter(&picture);
        renderer.render(&painter, QRectF(QPointF(), QSizeF(size)));
    }
    return picture;
}

void LookPreview::paintEvent(QPaintEvent*)
{
    const LookPreviewLayout layout = currentLayout();
    if (layout.screen.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(layout.screen, cornerRadius, cornerRadius);
    painter.setClipPath(clip);

    const QImage& screen = screenPicture(layout.screen.size().toSize());
    painter.drawImage(layout.screen, screen);
    if (preferences.dimScreen()) {
        painter.fillRect(layout.screen, QColor(0, 0, 0, int(std::round(255 * dimOpacity))));
        // The selected area shows the screen undimmed.
        painter.save();
        painter.setClipRect(layout.selection, Qt::IntersectClip);
        painter.drawImage(layout.screen, screen);
        painter.restore();
    }
    painter.setPen(QPen(color(preferences.accent()), frameWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(layout.selection.adjusted(frameWidth / 2, frameWidth / 2, -frameWidth / 2, -frameWidth / 2));

    // The badge is drawn in the look the application's panels take, whatever the window's.
    const ColorScheme scheme = preferences.colorScheme();
    const QRectF badge = layout.badge;
    const qreal radius = badge.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Paint::surface.in(scheme));
    painter.drawRoundedRect(badge, radius, radius);
    painter.setPen(QPen(Paint::line.in(scheme), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(badge.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    painter.setFont(badgeFont());
    painter.setPen(Paint::ink.in(scheme));
    painter.drawText(badge, Qt::AlignCenter, badgeText());
}

} // namespace quorvel
