#pragma once

#include <QImage>
#include <QWidget>

namespace quorvel {

// A message's title in the serif: on one line it shrinks to 0.8 of its size; what is still
// too long wraps at its spaces onto more lines, so that no name is cut. It shows an
// application's icon before the first occurrence of its name. Drawn as plain text, never
// read as markup.
class ResultTitle final : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal fontSize = 16;
    static constexpr qreal smallestScale = 0.8;
    static constexpr qreal iconSize = 20;
    static constexpr qreal iconDrop = 3;

    ResultTitle(const QString& text, const QString& appName, const QImage& icon, QColor ink, QWidget* parent = nullptr);

    const QString& text() const { return title; }
    bool showsIcon() const { return !icon.isNull(); }
    // The size the title is drawn at in the current width.
    qreal drawnSize() const;
    // The lines the title is drawn on in the current width, the icon as a space.
    QStringList drawnLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A word of the title, or the icon, which stays on the line of the word after it.
    struct Piece {
        QString word; // empty for the icon
        qreal width = 0;
    };
    qreal naturalWidth(qreal size) const;
    qreal sizeAt(qreal width) const;
    QList<QList<Piece>> linesAt(qreal size, qreal width) const;
    qreal lineHeight() const;

    QString title;
    QString before; // with an icon: the text before the name; the rest follows the icon
    QString rest;
    QImage icon;
    QColor ink;
};

} // namespace quorvel
