#include "onboarding/system_settings_picture.h"

#include "model/localized_text.h"
#include "onboarding/permissions_step.h"
#include "panels/color_mix.h"
#include "panels/rounded.h"
#include "panels/typeface.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

namespace {

// Room around a drawing for its shadow, which falls 6 points down.
constexpr qreal shadowRadius = 16;
constexpr qreal shadowDrop = 6;
constexpr QSizeF settingsWindowSize(400, 198);
constexpr qreal alertWidth = 260;
constexpr qreal alertPadding = 18;
constexpr qreal alertIconSize = 44;
constexpr qreal frameRadius = 12;

// Drawn at six tenths of the colours' saturation, so that the picture reads as a picture.
QColor muted(const QColor& color)
{
    const QColor hsl = color.toHsl();
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF() * 0.6f, hsl.lightnessF(), hsl.alphaF());
}

QImage mutedImage(const QIcon& icon, qreal side, qreal pixelRatio)
{
    QImage image =
        icon.pixmap(QSizeF(side, side).toSize(), pixelRatio).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = muted(QColor::fromRgba(line[x])).rgba();
    }
    return image;
}

QColor systemBlue()
{
    return muted(QColor(0, 122, 255));
}

QColor ink(qreal opacity = 1)
{
    return setupColor::ink(opacity);
}

QFont alertTextFont()
{
    return systemFont(13, QFont::DemiBold);
}

QString alertText()
{
    return localizedText(QStringLiteral("\u201CQuorvel\u201D would like to access the microphone."));
}

qreal alertTextHeight()
{
    const qreal width = alertWidth - 2 * alertPadding;
    return QFontMetricsF(alertTextFont())
        .boundingRect(QRectF(0, 0, width, 1000), Qt::AlignHCenter | Qt::TextWordWrap, alertText())
        .height();
}

qreal alertButtonHeight()
{
    return QFontMetricsF(systemFont(12, QFont::Medium)).height() + 12;
}

QSizeF drawnFrameSize(PermissionCard card)
{
    if (card != PermissionCard::microphone)
        return settingsWindowSize;
    return {alertWidth,
            alertPadding + alertIconSize + 10 + alertTextHeight() + 10 + 4 + alertButtonHeight() + alertPadding};
}

// The window's frame: a pale surface with a faint edge, lifted by a soft shadow.
void paintFrame(QPainter& painter, const QRectF& frame)
{
    painter.setPen(Qt::NoPen);
    constexpr int layers = 8;
    for (int layer = layers; layer > 0; --layer) {
        const qreal spread = shadowRadius * layer / layers;
        QColor shade = ink(0.12 / layers);
        painter.setBrush(shade);
        painter.drawRoundedRect(
            frame.translated(0, shadowDrop).adjusted(-spread / 2, -spread / 2, spread / 2, spread / 2),
            frameRadius + spread / 2, frameRadius + spread / 2);
    }
    fillRounded(painter, frame, frameRadius, QColor(255, 255, 255, 191));
    strokeInside(painter, frame, frameRadius, 1, ink(0.12));
}

void paintSwitch(QPainter& painter, const QRectF& capsule, qreal on)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(mixed(ink(0.16), systemBlue(), on));
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    // The knob may swing a hair past its end on the spring, as a real switch does.
    const qreal travel = capsule.width() - 17 - 4;
    const QRectF knob(capsule.left() + 2 + travel * std::clamp<qreal>(on, 0, 1.05), capsule.top() + 2, 17, 17);
    painter.setBrush(QColor(0, 0, 0, 38));
    painter.drawEllipse(knob.translated(0, 1).adjusted(-0.5, -0.5, 0.5, 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knob);
}

void paintSettingsWindow(QPainter& painter, const QRectF& frame, PermissionCard card, qreal on, qreal pixelRatio)
{
    paintFrame(painter, frame);
    QPainterPath outline;
    outline.addRoundedRect(frame, frameRadius, frameRadius);
    painter.save();
    painter.setClipPath(outline);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(ink(0.18));
        painter.drawEllipse(QRectF(frame.left() + 12 + i * 15, frame.top() + 9.5, 9, 9));
    }
    const QRectF sidebar(frame.left(), frame.top() + 28, 104, frame.height() - 28);
    painter.fillRect(sidebar, ink(0.04));
    qreal y = sidebar.top() + 14;
    for (const qreal width : {54, 70, 46, 62, 50}) {
        fillRounded(painter, QRectF(sidebar.left() + 14, y, width, 8), 3, ink(0.10));
        y += 17;
    }
    painter.restore();

    const qreal left = sidebar.right() + 16;
    const qreal paneWidth = frame.right() - 16 - left;
    painter.setPen(ink());
    painter.setFont(systemFont(14, QFont::DemiBold));
    const qreal nameHeight = QFontMetricsF(painter.font()).height();
    painter.drawText(QRectF(left, sidebar.top() + 16, paneWidth, nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     cardSettingsName(card));
    const QRectF row(left, sidebar.top() + 16 + nameHeight + 12, paneWidth, 46);
    fillRounded(painter, row, 8, ink(0.04));
    // The accessibility bus serves every application at once: that switch is the desktop's.
    const bool ownSwitch = card != PermissionCard::accessibility;
    qreal textLeft = row.left() + 10;
    const QIcon icon = QGuiApplication::windowIcon();
    if (ownSwitch && !icon.isNull()) {
        painter.drawImage(QRectF(textLeft, row.center().y() - 13, 26, 26), mutedImage(icon, 26, pixelRatio));
        textLeft += 36;
    }
    painter.setPen(ink());
    painter.setFont(systemFont(13, QFont::Medium));
    painter.drawText(QRectF(textLeft, row.top(), row.right() - 56 - textLeft, row.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     ownSwitch ? QStringLiteral("Quorvel") : localizedText(QStringLiteral("Assistive technologies")));
    paintSwitch(painter, QRectF(row.right() - 10 - 36, row.center().y() - 10.5, 36, 21), on);
    fillRounded(painter, QRectF(left, row.bottom() + 12, 150, 8), 3, ink(0.08));
}

void paintMicrophoneAlert(QPainter& painter, const QRectF& frame, qreal on, qreal pixelRatio)
{
    paintFrame(painter, frame);
    const QRectF inside = frame.adjusted(alertPadding, alertPadding, -alertPadding, -alertPadding);
    const QIcon icon = QGuiApplication::windowIcon();
    const QRectF iconBox(inside.center().x() - alertIconSize / 2, inside.top(), alertIconSize, alertIconSize);
    if (!icon.isNull())
        painter.drawImage(iconBox, mutedImage(icon, alertIconSize, pixelRatio));
    else
        fillRounded(painter, iconBox, 10, ink(0.10));
    painter.setPen(ink());
    painter.setFont(alertTextFont());
    const QRectF text(inside.left(), iconBox.bottom() + 10, inside.width(), alertTextHeight());
    painter.drawText(text, Qt::AlignHCenter | Qt::TextWordWrap, alertText());

    const qreal buttonWidth = (inside.width() - 8) / 2;
    const QRectF deny(inside.left(), text.bottom() + 10 + 4, buttonWidth, alertButtonHeight());
    const QRectF allow = deny.translated(buttonWidth + 8, 0);
    painter.setFont(systemFont(12, QFont::Medium));
    fillRounded(painter, deny, 6, ink(0.08));
    painter.setPen(ink());
    painter.drawText(deny, Qt::AlignCenter, localizedText(QStringLiteral("Don't Allow")));
    fillRounded(painter, allow, 6, mixed(ink(0.08), systemBlue(), on));
    painter.setPen(mixed(ink(), Qt::white, on));
    painter.drawText(allow, Qt::AlignCenter, localizedText(QStringLiteral("Allow")));
}

class Drawing final : public QWidget {
public:
    explicit Drawing(const SystemSettingsPicture& picture)
        : picture(picture)
    {
        const QSizeF frame = drawnFrameSize(picture.card());
        setFixedSize(qCeil(frame.width() + 2 * shadowRadius), qCeil(frame.height() + 2 * shadowRadius));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(QPointF(shadowRadius, shadowRadius - shadowDrop), drawnFrameSize(picture.card()));
        if (picture.card() == PermissionCard::microphone)
            paintMicrophoneAlert(painter, frame, picture.shownOn(), devicePixelRatioF());
        else
            paintSettingsWindow(painter, frame, picture.card(), picture.shownOn(), devicePixelRatioF());
    }

private:
    const SystemSettingsPicture& picture;
};

QLabel* text(const QString& shown, const QFont& font, const QColor& color, bool wraps)
{
    auto* label = new QLabel(shown);
    label->setFont(font);
    label->setWordWrap(wraps);
    label->setAlignment(Qt::AlignCenter);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, color);
    label->setPalette(colors);
    return label;
}

} // namespace

SystemSettingsPicture::SystemSettingsPicture(PermissionCard card, bool still, Scheduler& scheduler, bool reduceMotion,
                                             QWidget* parent)
    : QWidget(parent)
    , shownCard(card)
    , scheduler(scheduler)
    , motion(scheduler, reduceMotion, [this](qreal) { drawing->update(); })
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    drawing = new Drawing(*this);
    // Only a picture: the card beside it says the same in words.
    drawing->setAccessibleName(QString());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    auto* top = text(caption(), systemFont(13, QFont::DemiBold), setupColor::ink(0.6), false);
    column->addWidget(top, 0, Qt::AlignHCenter);
    // The shadow's room above the drawing is part of the gap under the caption.
    column->addSpacing(18 - int(shadowRadius - shadowDrop));
    column->addWidget(drawing, 0, Qt::AlignHCenter);
    auto* bottom = text(instruction(), serifFont(22), setupColor::ink(), true);
    // A fixed width lets the wrapped lines take the height they need.
    bottom->setFixedWidth(360);
    bottom->setMinimumHeight(bottom->heightForWidth(360));
    column->addWidget(bottom, 0, Qt::AlignHCenter);
    column->addStretch(1);

    if (still || reduceMotion) {
        on = true;
        knob.settle(1);
        return;
    }
    wait.start(scheduler, offFor, [this] { turn(true); });
}

QString SystemSettingsPicture::caption() const
{
    return localizedText(shownCard == PermissionCard::microphone
                             ? QStringLiteral("What your desktop will ask")
                             : QStringLiteral("What to switch on in your desktop's settings"));
}

QString SystemSettingsPicture::instruction() const
{
    switch (shownCard) {
    case PermissionCard::microphone:
        return localizedText(QStringLiteral("Choose Allow. Your desktop asks only once."));
    case PermissionCard::accessibility:
        return localizedText(QStringLiteral("Turn assistive technologies on there, then come back to this window."));
    case PermissionCard::screen:
        break;
    }
    return localizedText(QStringLiteral("Turn Quorvel on there, then come back to this window."));
}

void SystemSettingsPicture::turn(bool nowOn)
{
    knob.aim(nowOn ? 1 : 0, motion.value());
    on = nowOn;
    motion.start(nowOn ? setupSpring() : setupEaseOut());
    wait.start(scheduler, nowOn ? onFor : offFor, [this, nowOn] { turn(!nowOn); });
}

} // namespace quorvel
