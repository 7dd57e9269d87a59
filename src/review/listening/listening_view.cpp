#include "review/listening/listening_view.h"

#include "input/mic_level.h"
#include "model/localized_text.h"
#include "panels/rounded.h"
#include "panels/symbols.h"
#include "panels/typeface.h"
#include "panels/voice_waveform.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QtMath>

namespace quorvel {

namespace {

constexpr int cardSideMargin = 14;
constexpr int cardTopMargin = 10;
constexpr qreal cardRadius = 8;
constexpr int meterBars = 24;
constexpr qreal waveformHeight = 18;

const QColor barFill = QColor::fromRgb(43, 35, 27);
const QColor barInk = QColor::fromRgb(239, 232, 214);

QColor byScheme(ColorScheme scheme, QColor light, QColor dark)
{
    return scheme == ColorScheme::dark ? dark : light;
}

QColor faded(QColor color)
{
    color.setAlphaF(0.7f);
    return color;
}

const QFont& cardFont()
{
    static const QFont font = systemFont(14);
    return font;
}

// The close button of the bar: the "xmark" symbol with no frame.
class CloseButton final : public QAbstractButton {
public:
    explicit CloseButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(localizedText(QStringLiteral("Cancel")));
        setFixedSize(16, 18);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        drawSymbol(painter, u"xmark", rect(), 11, QFont::Bold, faded(barInk));
    }
};

// The finish button: its title on a light capsule.
class DoneButton final : public QAbstractButton {
public:
    DoneButton(const QString& title, QWidget* parent)
        : QAbstractButton(parent)
    {
        setText(title);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setFont(systemFont(13, QFont::DemiBold));
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        return {qCeil(metrics.horizontalAdvance(text()) + 24), qCeil(metrics.height() + 10)};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF capsule = rect();
        fillRounded(painter, capsule, capsule.height() / 2, isDown() ? barInk.darker(115) : barInk);
        painter.setPen(barFill);
        painter.setFont(font());
        painter.drawText(capsule, Qt::AlignCenter | Qt::TextSingleLine, text());
    }
};

// The dark capsule behind the bar's items.
class ListeningBar final : public QWidget {
public:
    explicit ListeningBar(QWidget* parent)
        : QWidget(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF capsule = rect();
        fillRounded(painter, capsule, capsule.height() / 2, barFill);
    }
};

} // namespace

ListeningCard::ListeningCard(const ListeningModel& model, ColorScheme scheme, QWidget* parent)
    : QWidget(parent)
    , model(model)
    , scheme(scheme)
{
    connect(&model, &ListeningModel::changed, this, [this] {
        updateGeometry();
        update();
    });
}

QString ListeningCard::shownText() const
{
    return showsHint() ? localizedText(model.hint()) : model.heard();
}

QColor ListeningCard::textColor() const
{
    if (showsHint())
        return byScheme(scheme, QColor::fromRgb(101, 89, 74), QColor::fromRgb(189, 177, 150));
    return byScheme(scheme, QColor::fromRgb(43, 35, 27), QColor::fromRgb(239, 232, 214));
}

QSize ListeningCard::sizeHint() const
{
    const int textWidth = width - 2 * cardSideMargin;
    const QRectF bounds =
        QFontMetricsF(cardFont())
            .boundingRect(QRectF(0, 0, textWidth, 100000), Qt::AlignLeft | Qt::TextWordWrap, shownText());
    return {width, qCeil(bounds.height()) + 2 * cardTopMargin};
}

void ListeningCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = rect();
    fillRounded(painter, card, cardRadius,
                byScheme(scheme, QColor::fromRgb(251, 246, 233), QColor::fromRgb(36, 29, 22)));
    strokeInside(painter, card, cardRadius, 1,
                 byScheme(scheme, QColor::fromRgb(214, 204, 181), QColor::fromRgb(66, 56, 43)));
    painter.setFont(cardFont());
    painter.setPen(textColor());
    painter.drawText(card.adjusted(cardSideMargin, cardTopMargin, -cardSideMargin, -cardTopMargin),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shownText());
}

ListeningView::ListeningView(Fields given, MicLevel& level, ColorScheme scheme, QWidget* parent)
    : QWidget(parent)
    , fields(std::move(given))
    , textCard(new ListeningCard(*fields.model, scheme, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(textCard, 0, Qt::AlignHCenter);

    auto* bar = new ListeningBar(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(12);

    close = new CloseButton(bar);
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (fields.onCancel)
            fields.onCancel();
    });
    row->addWidget(close, 0, Qt::AlignVCenter);

    meter = new VoiceWaveform(meterBars, barInk, waveformHeight, bar);
    meter->setLevels(level.history());
    connect(&level, &MicLevel::historyChanged, meter, [meter = meter, &level] { meter->setLevels(level.history()); });
    row->addWidget(meter, 0, Qt::AlignVCenter);

    auto* title = new QLabel(localizedText(fields.title), bar);
    title->setTextFormat(Qt::PlainText);
    title->setFont(systemFont(12));
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, faded(barInk));
    title->setPalette(palette);
    row->addWidget(title, 0, Qt::AlignVCenter);

    if (fields.doneTitle) {
        done = new DoneButton(localizedText(*fields.doneTitle), bar);
        connect(done, &QAbstractButton::clicked, this, [this] {
            if (fields.onDone)
                fields.onDone();
        });
        row->addWidget(done, 0, Qt::AlignVCenter);
    }
    column->addWidget(bar, 0, Qt::AlignHCenter);
}

void ListeningView::keyPressEvent(QKeyEvent* event)
{
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && done) {
        done->click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace quorvel
