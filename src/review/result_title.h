#pragma once

#include <QImage>
#include <QWidget>

namespace quorvel {

// A message's title on one line in the serif: it shrinks to 0.8 of its size before it is
// cut, and shows an application's icon before the first occurrence of its name. Drawn as
// plain text, never read as markup.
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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal naturalWidth(qreal size) const;

    QString title;
    QString before; // with an icon: the text before the name; the rest follows the icon
    QString rest;
    QImage icon;
    QColor ink;
};

} // namespace quorvel
