#pragma once

#include "panels/controls/styled_button.h"

#include <QColor>
#include <QRectF>
#include <QStringView>

class QPainter;

namespace quorvel {

// The symbols of the status panels ("trash", "stop.fill", "arrow.down.to.line"), drawn by
// our own code centred in `box` at the size of a font of `size` points; an unknown name
// draws nothing.
void drawStatusSymbol(QPainter& painter, QStringView name, const QRectF& box, qreal size, const QColor& color);

// A button whose label is a status symbol followed by its text, in the look's label colour.
class SymbolButton final : public StyledButton {
    Q_OBJECT
public:
    SymbolButton(ButtonStyle style, QString symbol, const QString& text, QWidget* parent = nullptr);

    const QString& symbol() const { return symbolName; }

protected:
    QSizeF labelSize() const override;
    void paintLabel(QPainter& painter, const QRectF& area, const ButtonLook& look) override;

private:
    QString symbolName;
};

} // namespace quorvel
