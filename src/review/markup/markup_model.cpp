#include "review/markup/markup_model.h"

#include "review/markup/markup_render.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

double clampedUnit(double value)
{
    // NaN is not at least 0 and becomes 0.
    if (!(value >= 0))
        return 0;
    return std::min(value, 1.0);
}

bool isBlank(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

} // namespace

MarkupModel::MarkupModel(QImage picture)
    : picture(std::move(picture))
{
}

std::unique_ptr<MarkupModel> MarkupModel::fromData(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull())
        return nullptr;
    return std::unique_ptr<MarkupModel>(new MarkupModel(std::move(decoded)));
}

void MarkupModel::mouseDown(QPointF point)
{
    if (chosen == Mark::Kind::text) {
        const Mark label{QUuid::createUuid(), Mark::Kind::text, point, point, {}};
        committed.append(label);
        typed = label.id;
    } else {
        typed.reset();
        dragged = Mark{QUuid::createUuid(), chosen, point, point, {}};
    }
    Q_EMIT changed();
}

void MarkupModel::mouseDragged(QPointF point)
{
    if (!dragged)
        return;
    dragged->to = point;
    Q_EMIT changed();
}

void MarkupModel::mouseUp(QPointF point)
{
    if (!dragged)
        return;
    Mark mark = *std::exchange(dragged, std::nullopt);
    mark.to = point;
    const QPointF moved = mark.to - mark.from;
    if (mark.kind == Mark::Kind::text || std::hypot(moved.x(), moved.y()) >= leastDrag)
        committed.append(mark);
    Q_EMIT changed();
}

void MarkupModel::chooseTool(Mark::Kind kind)
{
    chosen = kind;
    typed.reset();
    Q_EMIT changed();
}

void MarkupModel::undo()
{
    typed.reset();
    if (!committed.isEmpty())
        committed.removeLast();
    Q_EMIT changed();
}

void MarkupModel::endTyping()
{
    if (!typed)
        return;
    typed.reset();
    Q_EMIT changed();
}

Mark* MarkupModel::markWithId(const QUuid& id)
{
    const auto found =
        std::find_if(committed.begin(), committed.end(), [&id](const Mark& mark) { return mark.id == id; });
    return found == committed.end() ? nullptr : &*found;
}

QString MarkupModel::labelText() const
{
    if (!typed)
        return {};
    for (const Mark& mark : committed)
        if (mark.id == *typed)
            return mark.text;
    return {};
}

void MarkupModel::setLabelText(const QString& text)
{
    if (!typed)
        return;
    if (Mark* label = markWithId(*typed)) {
        label->text = text;
        Q_EMIT changed();
    }
}

void MarkupModel::finishTyping()
{
    if (!typed)
        return;
    const QUuid id = *std::exchange(typed, std::nullopt);
    if (const Mark* label = markWithId(id); label && isBlank(label->text))
        committed.removeIf([&id](const Mark& mark) { return mark.id == id; });
    Q_EMIT changed();
}

std::optional<Payload> MarkupModel::render() const
{
    return renderMarkedUp(picture, committed);
}

QPointF MarkupModel::normalisedPoint(QPointF local, QSizeF bounds)
{
    return {clampedUnit(local.x() / bounds.width()), clampedUnit(local.y() / bounds.height())};
}

QSizeF MarkupModel::pictureAreaSize(std::optional<QRectF> visibleFrame, QSize pixels)
{
    const QSizeF available =
        visibleFrame ? QSizeF(0.72 * visibleFrame->width(), 0.62 * visibleFrame->height()) : QSizeF(1036.8, 558);
    const double largestWidth = std::min(available.width(), 1000.0);
    const double largestHeight = std::min(available.height(), 680.0);
    const double aspect = double(pixels.width()) / (pixels.height() < 2 ? 1.0 : double(pixels.height()));
    double width = largestWidth;
    double height = width / aspect;
    if (height > largestHeight) {
        height = largestHeight;
        width = aspect * height;
    }
    return {std::max(width, 280.0), std::max(height, 160.0)};
}

} // namespace quorvel
