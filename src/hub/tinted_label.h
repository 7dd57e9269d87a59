#pragma once

#include "panels/paint.h"

#include <QLabel>

namespace quorvel {

// Plain text in one of the design system's colours, resolved for the look of the window
// it lies in, also when it is made before it is put there.
class TintedLabel final : public QLabel {
    Q_OBJECT
public:
    TintedLabel(const QString& text, const QFont& font, PaintColor colour, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColour();

    PaintColor colour;
};

// One of the line symbols, drawn in a design-system colour at the size of a font.
class TintedSymbol final : public QWidget {
    Q_OBJECT
public:
    TintedSymbol(const QString& name, qreal pointSize, QFont::Weight weight, PaintColor colour,
                 QWidget* parent = nullptr);

    QString name() const { return symbol; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol;
    qreal pointSize;
    QFont::Weight weight;
    PaintColor colour;
};

// The red line under a group's rows that says why a choice was refused.
TintedLabel* problemLabel(const QString& text);

} // namespace quorvel
