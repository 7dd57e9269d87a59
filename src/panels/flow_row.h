#pragma once

#include <QLayout>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace quorvel {

// Lines items up from left to right at their own sizes and wraps them onto further rows
// when the width runs out, like words in a paragraph. Rows start at the left; nothing is
// stretched or shrunk, and a row never starts empty, so an item wider than the width
// stands alone and sticks out to the right.
struct FlowRow {
    qreal spacing = 0; // between neighbours in a row, and between rows unless `lineSpacing` is set
    std::optional<qreal> lineSpacing = std::nullopt;
    // Items lower than their row stand in its middle (words of a heading) instead of at its top.
    bool centredInRow = false;

    struct Arrangement {
        QList<QPointF> offsets; // one per item, in item order, from the top-left corner
        qreal width = 0; // the widest row; never negative
        qreal height = 0;
    };

    // The items' places within `widthLimit` (none: a single row).
    Arrangement arrange(const QList<QSizeF>& sizes, std::optional<qreal> widthLimit) const;
    // The size the items take for a proposed width (none: no limit).
    QSizeF sizeThatFits(const QList<QSizeF>& sizes, std::optional<qreal> proposedWidth) const;
    // Each item's frame in `bounds`, at its own size.
    QList<QRectF> place(const QList<QSizeF>& sizes, const QRectF& bounds) const;
};

// The same flow as a Qt layout of widgets, each at its size hint.
class FlowRowLayout final : public QLayout {
public:
    explicit FlowRowLayout(FlowRow flow, QWidget* parent = nullptr);
    ~FlowRowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items.size()); }
    QLayoutItem* itemAt(int index) const override { return items.value(index); }
    QLayoutItem* takeAt(int index) override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect& rect) override;

private:
    // Hidden widgets take no place in the flow.
    QList<QLayoutItem*> shownItems() const;
    QList<QSizeF> itemSizes() const;

    FlowRow flow;
    QList<QLayoutItem*> items;
};

} // namespace quorvel
