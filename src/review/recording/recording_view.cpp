#include "review/recording/recording_view.h"

#include "model/localized_text.h"
#include "panels/rounded.h"
#include "panels/typeface.h"
#include "review/status_symbols.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimeZone>
#include <QtMath>

namespace quorvel {

namespace {

constexpr qreal readoutHeight = 30;
constexpr qreal readoutBelow = 3;
constexpr qreal readoutPadding = 10;
constexpr qreal readoutSpacing = 7;
constexpr qreal dotSide = 9;
constexpr qreal stopMinWidth = 88;

const QColor cardFill = QColor::fromRgb(207, 196, 169);
const QColor cardBorder = QColor::fromRgb(43, 35, 27, 64);
const QColor readoutFill = QColor::fromRgb(58, 47, 158);
const QColor dotColor = QColor::fromRgb(200, 72, 31);
const QColor timeColor = QColor::fromRgb(251, 246, 233);
const QColor badgeColor = QColor::fromRgb(216, 212, 250);

QFont digitFont(qreal size)
{
    QFont font(vt323Family());
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(qRound(size));
    return font;
}

const QFont& timeFont()
{
    static const QFont font = digitFont(22);
    return font;
}

const QFont& badgeFont()
{
    static const QFont font = digitFont(15);
    return font;
}

double secondsSinceReference(const QDateTime& now)
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return double(reference.msecsTo(now)) / 1000.0;
}

} // namespace

RecordingReadout::RecordingReadout(const RecordingModel& model, Scheduler& scheduler, bool reduceMotion,
                                   QWidget* parent)
    : QWidget(parent)
    , model(model)
    , scheduler(scheduler)
    , reduceMotion(reduceMotion)
{
    connect(&model, &RecordingModel::changed, this, &RecordingReadout::modelChanged);
    scheduleBlink();
}

double RecordingReadout::dotOpacity() const
{
    return recordingDotOpacity(secondsSinceReference(scheduler.currentDateTime()), model.stopping(), reduceMotion);
}

void RecordingReadout::scheduleBlink()
{
    if (reduceMotion || model.stopping()) {
        tick.cancel();
        return;
    }
    const auto period = std::chrono::milliseconds(qRound(recordingDotPeriod * 1000));
    tick.start(scheduler, period, [this] {
        update();
        scheduleBlink();
    });
}

void RecordingReadout::modelChanged()
{
    if (model.stopping())
        tick.cancel();
    updateGeometry();
    update();
}

QSize RecordingReadout::sizeHint() const
{
    const qreal time = QFontMetricsF(timeFont()).horizontalAdvance(model.timeText());
    const qreal badge = QFontMetricsF(badgeFont()).horizontalAdvance(model.badgeText());
    const qreal width = readoutPadding * 2 + dotSide + readoutSpacing * 2 + time + badge;
    return {qCeil(width), qCeil(readoutHeight + readoutBelow)};
}

void RecordingReadout::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(0, 0, width(), readoutHeight);
    fillRounded(painter, card, 6, readoutFill);

    qreal x = readoutPadding;
    painter.setOpacity(dotOpacity());
    painter.setPen(Qt::NoPen);
    painter.setBrush(dotColor);
    painter.drawEllipse(QRectF(x, card.center().y() - dotSide / 2, dotSide, dotSide));
    painter.setOpacity(1);
    x += dotSide + readoutSpacing;

    const QString time = model.timeText();
    const qreal timeWidth = QFontMetricsF(timeFont()).horizontalAdvance(time);
    painter.setFont(timeFont());
    painter.setPen(timeColor);
    painter.drawText(QRectF(x, 0, timeWidth + 1, readoutHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     time);
    x += timeWidth + readoutSpacing;

    painter.setFont(badgeFont());
    painter.setPen(badgeColor);
    painter.drawText(QRectF(x, 0, width() - x, readoutHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     model.badgeText());
}

RecordingView::RecordingView(Fields given, Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , fields(std::move(given))
    , model(fields.model)
    , display(new RecordingReadout(*fields.model, scheduler, fields.reduceMotion, this))
    , discard(new SymbolButton(QuietButton{}, QStringLiteral("trash"), localizedText(QStringLiteral("Discard")), this))
    , stop(new SymbolButton(ActionButton{false, stopMinWidth, 0}, QStringLiteral("stop.fill"),
                            fields.model->stopLabel(), this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    row->addWidget(display, 0, Qt::AlignVCenter);
    row->addWidget(discard, 0, Qt::AlignVCenter);
    row->addWidget(stop, 0, Qt::AlignVCenter);
    row->setSizeConstraint(QLayout::SetFixedSize);

    discard->setToolTip(localizedText(QStringLiteral("Throw this recording away")));
    stop->setToolTip(fields.stopHint);
    connect(discard, &QAbstractButton::clicked, this, [this] { press(fields.onDiscard); });
    connect(stop, &QAbstractButton::clicked, this, [this] { press(fields.onStop); });
    connect(fields.model, &RecordingModel::changed, this, &RecordingView::modelChanged);
    modelChanged();
}

void RecordingView::press(const std::function<void()>& action)
{
    if (!model || model->stopping())
        return;
    model->setStopping();
    if (action)
        action();
}

void RecordingView::modelChanged()
{
    if (!model)
        return;
    const bool enabled = !model->stopping();
    discard->setEnabled(enabled);
    stop->setEnabled(enabled);
    if (stop->text() != model->stopLabel()) {
        stop->setText(model->stopLabel());
        stop->updateGeometry();
    }
}

void RecordingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect());
    fillRounded(painter, card, 10, cardFill);
    strokeInside(painter, card, 10, 1, cardBorder);
}

} // namespace quorvel
