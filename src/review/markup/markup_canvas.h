#pragma once

#include <QPointer>
#include <QWidget>

namespace quorvel {

class MarkupModel;

// The surface of the markup editor: the picture scaled to the view with the marks over it,
// the dragged one included. It turns the mouse into normalised points for the model and
// redraws whenever the model changes.
class MarkupCanvas final : public QWidget {
    Q_OBJECT
public:
    explicit MarkupCanvas(MarkupModel& model, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointF normalised(const QMouseEvent& event) const;
    void followModel();

    QPointer<MarkupModel> model;
};

} // namespace quorvel
