#pragma once

#include "panels/flow_row.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QStringList>
#include <QWidget>

namespace quorvel {

// The words of a headline part: split at plain spaces only, runs of spaces give no empty
// words, and a no-break space keeps its two words together.
QStringList headlineWords(const QString& text);

// The font of one word of a headline's leading part: a word holding a chord ("Ctrl+Shift+2")
// is a shortcut and is set in the system font; other words in the serif.
QFont headlineWordFont(const QString& word, qreal size);

// How a headline of `size` spaces its words and lines.
FlowRow headlineFlow(qreal size);

// A title whose highlighted part is drawn as a pasted key, optionally with an application
// icon inside, between the words before and after it. The texts arrive localised; the text
// colour is the surroundings' (the palette's window text).
class Headline final : public QWidget {
    Q_OBJECT
public:
    Headline(const QString& plain, const QString& selected, qreal size, const QString& after, QColor tint,
             const QImage& icon = {}, QWidget* parent = nullptr);
};

} // namespace quorvel
