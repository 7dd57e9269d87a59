#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace quorvel {

// The ring around a control that has the keyboard focus, 3 points outside the control's
// rounded shape. It lives beside the control in the control's parent, so that it may
// reach past the control's own bounds, and follows it there.
class FocusRing final : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal outset = 3;

    // `shape` is the rounded rectangle the ring surrounds, in the control's coordinates. The
    // control must have a parent to hold the ring.
    FocusRing(QWidget* control, std::function<QRectF()> shape, std::function<qreal()> radius);

    // The path of the ring for a shape, in the shape's coordinates.
    static QRectF ringRect(const QRectF& shape) { return shape.adjusted(-outset, -outset, outset, outset); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QPointer<QWidget> control;
    std::function<QRectF()> shape;
    std::function<qreal()> radius;
};

} // namespace quorvel
