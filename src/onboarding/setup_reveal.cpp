#include "onboarding/setup_reveal.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

namespace {

qreal clamped(qreal value)
{
    return std::clamp<qreal>(value, 0, 1);
}

} // namespace

ScaleFadeEffect::ScaleFadeEffect(QObject* parent)
    : QGraphicsEffect(parent)
{
}

void ScaleFadeEffect::set(qreal opacity, qreal scale)
{
    if (opacity == shownOpacity && scale == shownScale)
        return;
    shownOpacity = opacity;
    shownScale = scale;
    update();
}

void ScaleFadeEffect::draw(QPainter* painter)
{
    if (shownOpacity <= 0)
        return;
    if (shownOpacity >= 1 && shownScale == 1) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull())
        return;
    const QPointF centre = sourceBoundingRect(Qt::LogicalCoordinates).center();
    painter->save();
    painter->setOpacity(painter->opacity() * shownOpacity);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->translate(centre);
    painter->scale(shownScale, shownScale);
    painter->translate(-centre);
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

Reveal::Reveal(QWidget* content, bool collapses, bool shown, QWidget* parent)
    : QWidget(parent)
    , inner(nullptr)
    , collapses(collapses)
    , effect(nullptr)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    fraction.settle(shown ? 1 : 0);
    setContent(content);
    showAt(1);
}

void Reveal::setContent(QWidget* content)
{
    // The content owns its effect, and deletes it with itself.
    const qreal amount = effect ? effect->opacity() : 1;
    delete inner;
    effect = new ScaleFadeEffect;
    effect->set(amount, 1);
    inner = content;
    inner->setGraphicsEffect(effect);
    inner->setAttribute(Qt::WA_TransparentForMouseEvents, fraction.to <= 0);
    layout()->addWidget(inner);
}

void Reveal::aim(bool shown, qreal progress)
{
    fraction.aim(shown ? 1 : 0, progress);
    // A part on its way out takes no more clicks.
    inner->setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    if (shown)
        setVisible(true);
}

void Reveal::showAt(qreal progress)
{
    const qreal amount = clamped(fraction.at(progress));
    effect->set(amount, 1);
    if (collapses)
        setMaximumHeight(amount >= 1 ? QWIDGETSIZE_MAX : qRound(amount * fullHeight()));
    setVisible(amount > 0 || fraction.to > 0);
}

int Reveal::fullHeight() const
{
    const int width = inner->width() > 0 ? inner->width() : inner->sizeHint().width();
    return inner->hasHeightForWidth() ? inner->heightForWidth(width) : inner->sizeHint().height();
}

ArtSwap::ArtSwap(Scheduler& scheduler, bool reduceMotion, QWidget* parent)
    : QWidget(parent)
    , transition(scheduler, reduceMotion, [this](qreal progress) { showAt(progress); })
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QWidget* ArtSwap::adopt(QWidget* art)
{
    art->setParent(this);
    art->setGeometry(rect());
    art->setGraphicsEffect(new ScaleFadeEffect);
    art->show();
    return art;
}

void ArtSwap::place(QWidget* art)
{
    transition.stop();
    delete outgoing;
    delete incoming;
    incoming = adopt(art);
}

void ArtSwap::swapTo(QWidget* art, qreal fromScale)
{
    // A swap cut short drops the picture that was already going.
    delete outgoing;
    outgoing = incoming;
    if (outgoing)
        outgoing->setAttribute(Qt::WA_TransparentForMouseEvents);
    outgoingTo = incomingFrom;
    incomingFrom = fromScale;
    incoming = adopt(art);
    incoming->raise();
    transition.start(setupSpring());
}

void ArtSwap::showAt(qreal progress)
{
    const qreal amount = clamped(progress);
    if (incoming)
        static_cast<ScaleFadeEffect*>(incoming->graphicsEffect())
            ->set(amount, incomingFrom + (1 - incomingFrom) * progress);
    if (!outgoing)
        return;
    if (!transition.isRunning()) {
        delete outgoing;
        return;
    }
    static_cast<ScaleFadeEffect*>(outgoing->graphicsEffect())->set(1 - amount, 1 + (outgoingTo - 1) * amount);
}

void ArtSwap::resizeEvent(QResizeEvent*)
{
    for (QWidget* art : {incoming.data(), outgoing.data()})
        if (art)
            art->setGeometry(rect());
}

} // namespace quorvel
