#pragma once

#include <QImage>
#include <QWidget>

class QPainter;

namespace quorvel {

// An application's icon in a square of `size` points; an image of another shape is
// stretched to the square. Decorative: assistive technologies skip it.
class AgentIcon final : public QWidget {
    Q_OBJECT
public:
    AgentIcon(QImage image, qreal size, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // Draws `image` stretched to fill `square`, as the icon does.
    static void draw(QPainter& painter, const QImage& image, const QRectF& square);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image;
    qreal size;
};

} // namespace quorvel
