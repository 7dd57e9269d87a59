#include "panels/typeface.h"

#include <QFontDatabase>

namespace quorvel {

namespace {

QFont sized(QFont font, qreal size)
{
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}

} // namespace

QString youngSerifFamily()
{
    return QStringLiteral("Young Serif");
}

QString vt323Family()
{
    return QStringLiteral("VT323");
}

QFont serifFont(qreal size)
{
    QFont font(youngSerifFamily());
    font.setStyleHint(QFont::Serif);
    return sized(font, size);
}

QFont systemFont(qreal size, QFont::Weight weight)
{
    QFont font = sized(QFontDatabase::systemFont(QFontDatabase::GeneralFont), size);
    font.setWeight(weight);
    return font;
}

const QFont& Typeface::panelTitle()
{
    static const QFont font = serifFont(18);
    return font;
}

const QFont& Typeface::noticeTitle()
{
    static const QFont font = serifFont(16);
    return font;
}

const QFont& Typeface::noticeText()
{
    static const QFont font = systemFont(12);
    return font;
}

} // namespace quorvel
