#pragma once

#include <QLayout>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace quorvel {

// Flows children into lines like words in a paragraph. A child is never shrunk: one wider
// than the width stands alone on its line at its own width.
struct WordFlow {
    qreal spacing = 0; // between neighbours on a line
    qreal lineSpacing = 0; // between lines

    // Measured without a width, everything goes on one line up to this width.
    static constexpr qreal unboundedWidth = 10000;

    // The children's indexes, line by line, for the width `width`.
    QList<QList<int>> lines(const QList<QSizeF>& sizes, qreal width) const;
    // The size for a proposed width: that width (or the widest line without one) and the
    // height of all lines.
    QSizeF measure(const QList<QSizeF>& sizes, std::optional<qreal> proposedWidth) const;
    // Each child's frame in `bounds`: lines start at its left edge, children are centred
    // vertically in their line.
    QList<QRectF> place(const QList<QSizeF>& sizes, const QRectF& bounds) const;
};

// The same flow as a Qt layout of widgets, each at its size hint.
class WordFlowLayout final : public QLayout {
public:
    explicit WordFlowLayout(WordFlow flow, QWidget* parent = nullptr);
    ~WordFlowLayout() override;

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

    WordFlow flow;
    QList<QLayoutItem*> items;
};

} // namespace quorvel
