#pragma once

#include "panels/hover_button.h"
#include "panels/keycap.h"
#include "panels/paint.h"

#include <QList>
#include <QPair>
#include <QWidget>

#include <functional>

namespace quorvel {

// A small key cap with a short text beside it, as "⏎ Send". The text is given in
// English and shown translated; it takes this widget's font and `textColor`.
class KeyHint final : public QWidget {
    Q_OBJECT
public:
    KeyHint(const QString& key, const QString& englishText, QWidget* parent = nullptr);

    void setTextColor(const PaintColor& color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeycapFace cap;
    QString text;
    PaintColor textColor = Paint::ink;
};

// A row of key hints in the small muted type that teaches keys under a panel.
class KeyHints final : public QWidget {
    Q_OBJECT
public:
    // Pairs of (key, English text), in order.
    explicit KeyHints(const QList<QPair<QString, QString>>& hints, QWidget* parent = nullptr);
};

// The "esc" button that cancels a surface. It only shows the key: the surface handles the
// Esc key itself.
class CancelKey final : public HoverButton {
    Q_OBJECT
public:
    CancelKey(const QString& englishText, std::function<void()> action, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override;

private:
    KeyHint* hint;
};

} // namespace quorvel
