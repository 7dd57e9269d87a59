#pragma once

#include <QFont>
#include <QString>

namespace quorvel {

// The family names by which views ask for the bundled fonts.
QString youngSerifFamily();
QString vt323Family();

// Fonts at a size in points (one point is one logical pixel, as every measure of the views).
QFont serifFont(qreal size);
QFont systemFont(qreal size, QFont::Weight weight = QFont::Normal);

// The fonts of panel titles and notices, made once.
struct Typeface {
    static const QFont& panelTitle();
    static const QFont& noticeTitle();
    static const QFont& noticeText();
};

} // namespace quorvel
