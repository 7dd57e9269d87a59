#pragma once

#include "model/payloads/payload.h"
#include "review/markup/mark.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <optional>

namespace quorvel {

// The markup editor's state: the picture, the committed marks, the mark being dragged out,
// the chosen tool and the label being typed. One is made each time the editor opens.
// Idle, dragging (`draft` set) or typing (`editing` set); all derived from the fields.
// Main thread only.
class MarkupModel : public QObject {
    Q_OBJECT
public:
    // Shorter drags than this (in normalised units) are clicks and leave no mark.
    static constexpr double leastDrag = 0.01;

    // None when the data is no readable picture.
    static std::unique_ptr<MarkupModel> fromData(const QByteArray& data);

    const QImage& image() const { return picture; }
    const QList<Mark>& marks() const { return committed; }
    const std::optional<Mark>& draft() const { return dragged; }
    Mark::Kind tool() const { return chosen; }
    const std::optional<QUuid>& editing() const { return typed; }

    // The mouse on the picture, at normalised points.
    void mouseDown(QPointF point);
    void mouseDragged(QPointF point);
    void mouseUp(QPointF point);

    // Sets the tool and ends the typing of a label.
    void chooseTool(Mark::Kind kind);
    // Ends the typing of a label (it stays as typed), then removes the last mark.
    void undo();
    // Ends the typing of a label, keeping it as it is.
    void endTyping();

    // The text of the label being typed; empty when it is gone (undone meanwhile).
    QString labelText() const;
    // Replaces the text of the label being typed; nothing when it is gone.
    void setLabelText(const QString& text);
    // Return in the label's field: a label of blanks only goes, any other stays as typed.
    void finishTyping();

    // The committed marks burnt into a new picture of the same pixel size, as an image
    // payload without a name; none when the picture cannot be made.
    std::optional<Payload> render() const;

    // A point of a view showing the picture at `bounds`, normalised and kept on the picture.
    static QPointF normalisedPoint(QPointF local, QSizeF bounds);
    // The size in points of the picture in the editor, from the visible frame of the main
    // screen (none without a screen) and the picture's pixel size.
    static QSizeF pictureAreaSize(std::optional<QRectF> visibleFrame, QSize pixels);

Q_SIGNALS:
    // Any field changed.
    void changed();

private:
    explicit MarkupModel(QImage picture);

    Mark* markWithId(const QUuid& id);

    QImage picture;
    QList<Mark> committed;
    std::optional<Mark> dragged;
    Mark::Kind chosen = Mark::Kind::arrow;
    std::optional<QUuid> typed;
};

} // namespace quorvel
