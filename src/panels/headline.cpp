#include "panels/headline.h"

#include "model/shortcut.h"
#include "panels/accessibility.h"
#include "panels/agent_icon.h"
#include "panels/pasted_key.h"
#include "panels/typeface.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace quorvel {

namespace {

QLabel* wordLabel(const QString& word, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(word, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

// The highlighted part: an optional icon and the selected words in one row, drawn as a
// pasted key and never broken across lines.
class HeadlineKey final : public QWidget {
public:
    HeadlineKey(const QString& selected, qreal size, QColor tint, const QImage& icon, QWidget* parent)
        : QWidget(parent)
        , text(selected)
        , font(serifFont(size))
        , icon(icon)
        , key{size, tint}
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QSizeF body = keySize();
        const QSizeF overhang = key.tiltOverhang(body);
        return QSizeF(body.width() + 2 * overhang.width(), body.height() + 2 * overhang.height())
            .toSize()
            .expandedTo({1, 1});
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QSizeF body = keySize();
        const QRectF bounds(QRectF(rect()).center() - QPointF(body.width() / 2, body.height() / 2), body);
        key.paint(painter, bounds, [this](QPainter& painter, const QRectF& face) {
            const QRectF row = face.adjusted(padding(), 0, -padding(), -bottomPadding());
            qreal x = row.left();
            if (!icon.isNull()) {
                const qreal side = iconSide();
                AgentIcon::draw(painter, icon, QRectF(x, row.center().y() - side / 2, side, side));
                x += side + gap();
            }
            painter.setFont(font);
            painter.drawText(QRectF(x, row.top(), row.right() - x, row.height()), Qt::AlignVCenter | Qt::AlignLeft,
                             text);
        });
    }

private:
    qreal padding() const { return 0.14 * key.size; }
    qreal bottomPadding() const { return 0.06 * key.size; }
    qreal gap() const { return 0.2 * key.size; }
    qreal iconSide() const { return 0.92 * key.size; }

    QSizeF keySize() const
    {
        const QFontMetricsF metrics(font);
        qreal width = metrics.horizontalAdvance(text);
        qreal height = metrics.height();
        if (!icon.isNull()) {
            width += iconSide() + gap();
            height = std::max(height, iconSide());
        }
        return key.sizeAround({width + 2 * padding(), height + bottomPadding()});
    }

    QString text;
    QFont font;
    QImage icon;
    PastedKey key;
};

} // namespace

QStringList headlineWords(const QString& text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QFont headlineWordFont(const QString& word, qreal size)
{
    return holdsChord(word) ? systemFont(0.86 * size, QFont::Medium) : serifFont(size);
}

FlowRow headlineFlow(qreal size)
{
    return {0.24 * size, 0.1 * size, true};
}

Headline::Headline(const QString& plain, const QString& selected, qreal size, const QString& after, QColor tint,
                   const QImage& icon, QWidget* parent)
    : QWidget(parent)
{
    auto* flow = new FlowRowLayout(headlineFlow(size), this);
    for (const QString& word : headlineWords(plain))
        flow->addWidget(wordLabel(word, headlineWordFont(word, size), this));
    if (!selected.isEmpty())
        flow->addWidget(new HeadlineKey(selected, size, tint, icon, this));
    for (const QString& word : headlineWords(after))
        flow->addWidget(wordLabel(word, serifFont(size), this));

    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    QStringList words = headlineWords(plain);
    if (!selected.isEmpty())
        words.append(selected);
    words.append(headlineWords(after));
    presentAsOneAccessibilityElement(this, words.join(QLatin1Char(' ')));
}

} // namespace quorvel
