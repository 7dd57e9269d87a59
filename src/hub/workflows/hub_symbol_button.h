#pragma once

#include "panels/controls/styled_button.h"

#include <QString>

namespace quorvel {

// A button that shows one symbol of the main window ("trash", "arrow.up") in the muted
// ink, with a tooltip and a name for assistive technology instead of a title.
class HubSymbolButton final : public StyledButton {
    Q_OBJECT
public:
    // `frame` is the button's fixed square, or 0 to size it to the symbol and the look.
    HubSymbolButton(ButtonStyle style, QString symbol, qreal symbolSize, const QString& accessibleName,
                    const QString& toolTip, qreal frame = 0, QWidget* parent = nullptr);

    const QString& symbol() const { return symbolName; }

protected:
    QSizeF labelSize() const override;
    void paintLabel(QPainter& painter, const QRectF& area, const ButtonLook& look) override;

private:
    QString symbolName;
    qreal symbolSize;
};

} // namespace quorvel
