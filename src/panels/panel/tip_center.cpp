#include "panels/panel/tip_center.h"

#include "model/localized_text.h"
#include "panels/paint.h"
#include "panels/panel/painted_shape.h"
#include "panels/panel/panel_geometry.h"
#include "panels/panel/window_marks.h"
#include "panels/typeface.h"
#include "platform/screens.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <cmath>

namespace quorvel {

namespace {

constexpr qreal maximumTextWidth = 260;
constexpr qreal horizontalPadding = 10;
constexpr qreal verticalPadding = 7;
constexpr qreal tipCornerRadius = 7;

// One tip: the text wrapped at 260 points on a rounded card, in a window that lets every
// click through to what lies beneath.
class TipPanel final : public QWidget {
public:
    TipPanel(const QString& text, ColorScheme scheme)
        : QWidget(nullptr,
                  Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput |
                      Qt::WindowDoesNotAcceptFocus)
        , text(text)
        , font(systemFont(12))
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TranslucentBackground);
        setWindowLevel(this, WindowLevel::tooltip);
        setWindowIdentifier(this, notCapturedIdentifier());
        setAppearance(this, scheme);
        keepPaintedShape(this);
        const QRectF textBounds = QFontMetricsF(font).boundingRect(QRectF(0, 0, maximumTextWidth, 1e6),
                                                                   Qt::AlignLeft | Qt::TextWordWrap, text);
        resize(int(std::ceil(textBounds.width() + 2 * horizontalPadding)),
               int(std::ceil(textBounds.height() + 2 * verticalPadding)));
        setAccessibleName(text);
    }

    const QString text;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath card;
        card.addRoundedRect(QRectF(rect()), tipCornerRadius, tipCornerRadius);
        painter.fillPath(card, Paint::surface.in(this));
        QPainterPath edge;
        edge.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), tipCornerRadius - 0.5,
                            tipCornerRadius - 0.5);
        painter.strokePath(edge, QPen(Paint::line.in(this), 1));
        painter.setFont(font);
        painter.setPen(Paint::ink.in(this));
        painter.drawText(
            QRectF(rect()).adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding),
            Qt::AlignLeft | Qt::TextWordWrap, text);
    }

private:
    QFont font;
};

// Follows one control's pointer, clicks and visibility on behalf of the tip centre.
class TipModifier final : public QObject {
public:
    TipModifier(QWidget* control, const QString& text, TipCenter& center)
        : QObject(control)
        , text(text)
        , id(QUuid::createUuid())
        , center(&center)
    {
        control->installEventFilter(this);
        control->setAccessibleDescription(localizedText(text));
    }

    ~TipModifier() override
    {
        if (center)
            center->hide(id);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!center)
            return false;
        switch (event->type()) {
        case QEvent::Enter:
            center->show(text, id);
            break;
        case QEvent::Leave:
        case QEvent::Hide:
        case QEvent::MouseButtonPress:
            center->hide(id);
            break;
        default:
            break;
        }
        return false;
    }

private:
    QString text;
    QUuid id;
    QPointer<TipCenter> center;
};

} // namespace

TipCenter::TipCenter(Scheduler& scheduler, Screens& screens, std::function<ColorScheme()> colorScheme)
    : scheduler(scheduler)
    , screens(screens)
    , colorScheme(std::move(colorScheme))
{
}

TipCenter::~TipCenter() = default;

void TipCenter::show(const QString& text, const QUuid& id)
{
    hide();
    currentOwner = id;
    pending.start(scheduler, delay, [this, text] { present(text); });
}

void TipCenter::hide(std::optional<QUuid> id)
{
    if (id && id != currentOwner)
        return;
    pending.cancel();
    shown.reset();
    currentOwner.reset();
}

void TipCenter::present(const QString& text)
{
    auto panel = std::make_unique<TipPanel>(localizedText(text), colorScheme());
    const QPointF pointer = screens.mouseLocation();
    const auto screen = screenAt(pointer, screens);
    const QPointF origin = tipOrigin(pointer, QSizeF(panel->size()), screen ? screen->visibleFrame : QRectF());
    // The window's frame is given by its top-left corner in Qt's coordinates.
    const QPointF topLeft = toQtGlobal(QPointF(origin.x(), origin.y() + panel->height()), screens);
    panel->move(topLeft.toPoint());
    orderFrontKeepingLevels(panel.get());
    shown = std::move(panel);
}

void tip(QWidget* control, const QString& text, TipCenter& center)
{
    new TipModifier(control, text, center);
}

} // namespace quorvel
