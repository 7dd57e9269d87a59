#pragma once

#include <QImage>
#include <QWidget>

namespace quorvel {

// A picture filling a small frame with rounded corners: scaled to cover it, keeping its
// proportions, and cut to the frame around its centre.
class RoundedThumbnail final : public QWidget {
public:
    RoundedThumbnail(QImage image, QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image;
};

} // namespace quorvel
