#pragma once

#include <QColor>
#include <QScrollArea>

namespace quorvel {

// A column that shows its content as it is while it fits, and otherwise scrolls it with a
// visible scroll bar, its lower `fade` points fading into `background`.
class FadingScroll final : public QScrollArea {
    Q_OBJECT
public:
    FadingScroll(QWidget* content, qreal fade, QColor background, int bottomPadding, QWidget* parent = nullptr);

    // Whether the content is taller than the column, so that it scrolls.
    bool scrolls() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    QWidget* fadeCover;
    int bottomPadding;
};

} // namespace quorvel
