#include "onboarding/paste_loop.h"

#include "model/localized_text.h"
#include "panels/color_mix.h"
#include "panels/rounded.h"
#include "panels/symbols.h"
#include "panels/typeface.h"

#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace quorvel {

namespace {

using std::chrono::milliseconds;

qreal between(qreal from, qreal to, qreal progress)
{
    return from + (to - from) * progress;
}

QPointF between(QPointF from, QPointF to, qreal progress)
{
    return {between(from.x(), to.x(), progress), between(from.y(), to.y(), progress)};
}

QRectF between(const QRectF& from, const QRectF& to, qreal progress)
{
    return {between(from.topLeft(), to.topLeft(), progress),
            QSizeF(between(from.width(), to.width(), progress), between(from.height(), to.height(), progress))};
}

const SetupAnimation& easeIn()
{
    static const SetupAnimation curve{milliseconds(300), QEasingCurve(QEasingCurve::InCubic)};
    return curve;
}

void drawCaption(QPainter& painter, const QRectF& rect, const QString& text, QFont::Weight weight, int flags)
{
    painter.setFont(systemFont(12, weight));
    painter.setPen(setupColor::ink(0.6));
    painter.drawText(rect, flags, text);
}

} // namespace

const QImage& practiceScreenPicture()
{
    static const QImage picture = [] {
        QSvgRenderer renderer(QStringLiteral(":/images/PracticeScreen.svg"));
        // Drawn at twice the largest size it is shown at, for sharp high-density screens.
        QImage image(QSize(800, 500) * 2, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        return image;
    }();
    return picture;
}

PasteLoopScene PasteLoopScene::between(const PasteLoopScene& from, const PasteLoopScene& to, qreal progress)
{
    using quorvel::between;
    PasteLoopScene scene;
    scene.selection = quorvel::between(from.selection, to.selection, progress);
    scene.selectionFill = between(from.selectionFill, to.selectionFill, progress);
    scene.selectionOpacity = between(from.selectionOpacity, to.selectionOpacity, progress);
    scene.pointerCentre = quorvel::between(from.pointerCentre, to.pointerCentre, progress);
    scene.pointerOpacity = between(from.pointerOpacity, to.pointerOpacity, progress);
    scene.box = quorvel::between(from.box, to.box, progress);
    scene.boxLit = between(from.boxLit, to.boxLit, progress);
    scene.notSentOpacity = between(from.notSentOpacity, to.notSentOpacity, progress);
    scene.pieceCentre = quorvel::between(from.pieceCentre, to.pieceCentre, progress);
    scene.pieceScale = between(from.pieceScale, to.pieceScale, progress);
    scene.pieceRadius = between(from.pieceRadius, to.pieceRadius, progress);
    scene.pieceBorder = between(from.pieceBorder, to.pieceBorder, progress);
    scene.pieceShadow = between(from.pieceShadow, to.pieceShadow, progress);
    scene.pieceOpacity = between(from.pieceOpacity, to.pieceOpacity, progress);
    return scene;
}

PasteLoopScene pasteLoopScene(const PasteLoopValues& values, PastePhase phase)
{
    const QRectF& screen = values.screen;
    const QRectF& pick = values.pick;
    const QPointF areaCorner = screen.topLeft() + pick.topLeft();
    const bool landed = phase == PastePhase::landed;
    const bool inBox = landed || phase == PastePhase::clearing;

    PasteLoopScene scene;
    scene.selection = QRectF(areaCorner, phase == PastePhase::idle ? QSizeF(4, 4) : pick.size());
    scene.selectionFill = phase == PastePhase::captured ? 0.28 : 0.10;
    scene.selectionOpacity = phase == PastePhase::dragging || phase == PastePhase::captured ? 1 : 0;
    scene.pointerCentre = areaCorner + (phase == PastePhase::idle ? QPointF() : QPointF(pick.width(), pick.height()));
    scene.pointerOpacity = phase == PastePhase::idle || phase == PastePhase::dragging ? 1 : 0;

    const qreal boxHeight = landed ? values.landedBoxHeight() : 46;
    scene.box = QRectF(screen.left(), values.boxBottom - boxHeight, screen.width(), boxHeight);
    scene.boxLit = landed ? 1 : 0;
    scene.notSentOpacity = landed ? 1 : 0;

    const qreal landedTop = values.boxBottom - values.landedBoxHeight();
    scene.pieceCentre = inBox
        ? QPointF(screen.left() + 12 + values.thumbWidth / 2, landedTop + 12 + values.thumbnailHeight() / 2)
        : screen.topLeft() + pick.center();
    scene.pieceScale = inBox ? values.thumbWidth / pick.width() : 1;
    scene.pieceRadius = inBox ? 10 : 2;
    scene.pieceBorder = inBox ? 0.12 : 0;
    scene.pieceShadow = phase == PastePhase::captured ? 0.25 : 0;
    scene.pieceOpacity = phase == PastePhase::captured || landed ? 1 : 0;
    return scene;
}

PasteLoopPlayer::PasteLoopPlayer(Scheduler& scheduler, bool still, QObject* parent)
    : QObject(parent)
    , scheduler(scheduler)
    , still(still)
{
    if (still)
        current = PastePhase::landed;
    else
        playFromIdle();
}

void PasteLoopPlayer::resume()
{
    if (!still && !wait.isActive())
        playFromIdle();
}

void PasteLoopPlayer::enter(PastePhase phase, std::optional<SetupAnimation> animation, milliseconds hold,
                            std::function<void()> then)
{
    current = phase;
    Q_EMIT phaseChanged(phase, animation);
    wait.start(scheduler, hold, std::move(then));
}

void PasteLoopPlayer::playFromIdle()
{
    // 0.7 + 1.0 + 0.3 + 2.4 + 0.5 = 4.9 s a pass.
    enter(PastePhase::idle, std::nullopt, milliseconds(700), [this] {
        enter(PastePhase::dragging, setupEaseInOut(), milliseconds(1000), [this] {
            enter(PastePhase::captured, setupEaseOut(), milliseconds(300), [this] {
                enter(PastePhase::landed, setupSpring(), milliseconds(2400),
                      [this] { enter(PastePhase::clearing, easeIn(), milliseconds(500), [this] { playFromIdle(); }); });
            });
        });
    });
}

PasteLoop::PasteLoop(Scheduler& scheduler, bool still, bool reduceMotion, QWidget* parent)
    : QWidget(parent)
    , loopPlayer(scheduler, still || reduceMotion)
{
    setFixedSize(values.size().toSize());
    setAccessibleName(localizedText(
        QStringLiteral("An area of the screen is picked, and it lands in your agent's message box, not sent.")));
    from = to = shown = pasteLoopScene(values, loopPlayer.phase());
    transition.setStartValue(0.0);
    transition.setEndValue(1.0);
    connect(&transition, &QVariantAnimation::valueChanged, this, [this](const QVariant& progress) {
        // Only what moves is drawn again: a whole frame would wake every painting thread.
        const PasteLoopScene next = PasteLoopScene::between(from, to, progress.toReal());
        update(shown.movingArea(values).united(next.movingArea(values)).toAlignedRect());
        shown = next;
    });
    connect(&loopPlayer, &PasteLoopPlayer::phaseChanged, this, &PasteLoop::show);
}

QSize PasteLoop::sizeHint() const
{
    return values.size().toSize();
}

void PasteLoop::show(PastePhase phase, const std::optional<SetupAnimation>& animation)
{
    transition.stop();
    from = shown;
    to = pasteLoopScene(values, phase);
    if (!animation) {
        shown = to;
        update();
        return;
    }
    transition.setDuration(int(animation->duration.count()));
    transition.setEasingCurve(animation->curve);
    transition.start();
}

void PasteLoop::showEvent(QShowEvent*)
{
    loopPlayer.resume();
}

void PasteLoop::hideEvent(QHideEvent*)
{
    loopPlayer.stop();
    transition.stop();
}

QPixmap pasteLoopStillParts(const PasteLoopValues& values, qreal density)
{
    QPixmap still(values.size().toSize() * density);
    still.setDevicePixelRatio(density);
    still.fill(Qt::transparent);
    QPainter painter(&still);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF& screen = values.screen;
    drawCaption(painter, QRectF(screen.left() + 2, 0, screen.width(), 18), localizedText(QStringLiteral("Your screen")),
                QFont::DemiBold, Qt::AlignLeft | Qt::AlignTop);
    drawCaption(painter, QRectF(screen.left(), values.boxBottom + 14, screen.width(), 18),
                localizedText(QStringLiteral("The same goes for text, pages, files, recordings and your voice.")),
                QFont::Normal, Qt::AlignHCenter | Qt::AlignTop);

    // The screen, with a soft shadow below it.
    for (int ring = 0; ring < 5; ++ring)
        fillRounded(painter, screen.translated(0, 4).adjusted(-ring * 2, -ring * 2 + 2, ring * 2, ring * 2),
                    8 + ring * 2, setupColor::ink(0.12 / 5 * (5 - ring) / 3));
    QPainterPath clip;
    clip.addRoundedRect(screen, 8, 8);
    painter.setClipPath(clip);
    painter.drawImage(screen, practiceScreenPicture());
    return still;
}

namespace {

// The piece at its place and scale, with the rings of its shadow.
QRectF pieceRect(const PasteLoopValues& values, const PasteLoopScene& scene)
{
    QRectF piece(QPointF(), values.pick.size() * scene.pieceScale);
    piece.moveCenter(scene.pieceCentre);
    return piece;
}

QRectF pointerRect(const PasteLoopScene& scene)
{
    QRectF pointer(0, 0, 20, 20);
    pointer.moveCenter(scene.pointerCentre);
    return pointer;
}

QRectF boxCaptionRect(const PasteLoopValues& values, const PasteLoopScene& scene)
{
    return {scene.boxCaption(values), QSizeF(values.screen.width(), 18)};
}

} // namespace

QRectF PasteLoopScene::movingArea(const PasteLoopValues& values) const
{
    // A point of antialiasing around every part.
    QRectF area = box.united(boxCaptionRect(values, *this)).adjusted(-1, -1, 1, 1);
    if (selectionOpacity > 0)
        area |= selection.adjusted(-1, -1, 1, 1);
    if (pointerOpacity > 0)
        area |= pointerRect(*this).adjusted(-1, -1, 1, 1);
    if (pieceOpacity > 0) {
        const qreal shadowReach = 4 * 3 * pieceScale;
        area |= pieceRect(values, *this)
                    .adjusted(-shadowReach, -shadowReach, shadowReach, shadowReach + 6 * pieceScale)
                    .adjusted(-1, -1, 1, 1);
    }
    return area;
}

void paintPasteLoopScene(QPainter& painter, const PasteLoopValues& values, const PasteLoopScene& scene,
                         const QPixmap& stillParts)
{
    const QRectF& screen = values.screen;
    const QRectF& pick = values.pick;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(0, 0, stillParts);

    // The selection and the pointer that drags it.
    painter.save();
    painter.setOpacity(scene.selectionOpacity);
    painter.fillRect(scene.selection, setupColor::ruby(scene.selectionFill));
    painter.setPen(QPen(setupColor::ruby(), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(scene.selection.adjusted(1, 1, -1, -1));
    painter.restore();
    if (scene.pointerOpacity > 0) {
        painter.save();
        painter.setOpacity(scene.pointerOpacity);
        drawSymbol(painter, u"plus", pointerRect(scene), 16, QFont::Bold, setupColor::ink());
        painter.restore();
    }

    // The message box, its caption rising with it.
    drawCaption(painter, boxCaptionRect(values, scene), localizedText(QStringLiteral("Your agent's message box")),
                QFont::DemiBold, Qt::AlignLeft | Qt::AlignTop);
    fillRounded(painter, scene.box, 14, setupColor::cream());
    strokeInside(painter, scene.box, 14, between(1, 1.5, scene.boxLit),
                 mixed(setupColor::ink(0.14), setupColor::ruby(), scene.boxLit));
    const QRectF row(scene.box.left() + 12, scene.box.bottom() - 12 - 22, scene.box.width() - 24, 22);
    painter.setFont(systemFont(14));
    painter.setPen(setupColor::ink(0.45));
    painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, localizedText(QStringLiteral("Ask your agent…")));
    const QRectF send(row.right() - 26, row.center().y() - 13, 26, 26);
    painter.setPen(Qt::NoPen);
    painter.setBrush(setupColor::ink(between(0.35, 1, scene.boxLit)));
    painter.drawEllipse(send);
    drawSymbol(painter, u"arrow.up", send, 12, QFont::Bold, setupColor::cream());
    if (scene.notSentOpacity > 0) {
        painter.save();
        painter.setOpacity(scene.notSentOpacity);
        painter.setFont(systemFont(12, QFont::Medium));
        painter.setPen(setupColor::ink(0.55));
        painter.drawText(row.adjusted(0, 0, -26 - 8, 0), Qt::AlignRight | Qt::AlignVCenter,
                         localizedText(QStringLiteral("Not sent yet")));
        painter.restore();
    }

    // The captured piece: the part of the screen under the selection.
    if (scene.pieceOpacity > 0) {
        const qreal density = stillParts.devicePixelRatio();
        painter.save();
        painter.setOpacity(scene.pieceOpacity);
        painter.translate(scene.pieceCentre);
        painter.scale(scene.pieceScale, scene.pieceScale);
        const QRectF piece(-pick.width() / 2, -pick.height() / 2, pick.width(), pick.height());
        const qreal radius = scene.pieceRadius / scene.pieceScale;
        for (int ring = 1; ring <= 4 && scene.pieceShadow > 0; ++ring)
            fillRounded(painter, piece.translated(0, 6).adjusted(-ring * 3, -ring * 3, ring * 3, ring * 3),
                        radius + ring * 3, setupColor::ink(scene.pieceShadow / 8));
        QPainterPath clip;
        clip.addRoundedRect(piece, radius, radius);
        painter.setClipPath(clip);
        painter.drawPixmap(piece, stillParts,
                           QRectF((screen.topLeft() + pick.topLeft()) * density, pick.size() * density));
        painter.setClipping(false);
        if (scene.pieceBorder > 0)
            strokeInside(painter, piece, radius, 1 / scene.pieceScale, setupColor::ink(scene.pieceBorder));
        painter.restore();
    }
}

void PasteLoop::paintEvent(QPaintEvent*)
{
    const qreal density = devicePixelRatioF();
    if (stillParts.isNull() || stillParts.devicePixelRatio() != density)
        stillParts = pasteLoopStillParts(values, density);
    QPainter painter(this);
    paintPasteLoopScene(painter, values, shown, stillParts);
}

} // namespace quorvel
