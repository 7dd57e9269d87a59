#include "onboarding/fading_scroll.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>

namespace quorvel {

namespace {

class FadeCover final : public QWidget {
public:
    FadeCover(QColor background, QWidget* parent)
        : QWidget(parent)
        , background(background)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        QColor clear = background;
        clear.setAlpha(0);
        gradient.setColorAt(0, clear);
        gradient.setColorAt(1, background);
        painter.fillRect(rect(), gradient);
    }

private:
    QColor background;
};

} // namespace

FadingScroll::FadingScroll(QWidget* content, qreal fade, QColor background, int bottomPadding, QWidget* parent)
    : QScrollArea(parent)
    , bottomPadding(bottomPadding)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    setWidget(content);
    // Set after setWidget, which fills the content's background: the column shows the paper.
    content->setAutoFillBackground(false);
    content->installEventFilter(this);
    fadeCover = new FadeCover(background, viewport());
    fadeCover->setFixedHeight(int(fade));
    follow();
}

bool FadingScroll::scrolls() const
{
    return widget()->minimumSizeHint().height() > viewport()->height() || verticalScrollBar()->maximum() > 0;
}

void FadingScroll::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    follow();
}

bool FadingScroll::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
        follow();
    return QScrollArea::eventFilter(watched, event);
}

void FadingScroll::follow()
{
    // The padding under the content belongs to the scrolled list only.
    const bool scrolling = scrolls();
    widget()->setContentsMargins(0, 0, 0, scrolling ? bottomPadding : 0);
    fadeCover->setVisible(scrolling);
    fadeCover->setGeometry(0, viewport()->height() - fadeCover->height(), viewport()->width(), fadeCover->height());
    fadeCover->raise();
}

} // namespace quorvel
