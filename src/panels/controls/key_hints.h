#pragma once

#include "panels/controls/hover_button.h"
#include "panels/controls/keycap.h"
#include "panels/paint.h"

#include <QList>
#include <QPair>
#include <QWidget>

#include <functional>

namespace quorvel {

// Small key caps with a short text beside them, as "[Return] Send" or "[Ctrl] [Return] Send":
// the keys arrive as the user reads them (each its own cap), the text in English and is
// shown translated; it takes this widget's font and `textColor`.
class KeyHint final : public QWidget {
    Q_OBJECT
public:
    KeyHint(const QStringList& keys, const QString& englishText, QWidget* parent = nullptr);

    const KeycapRow& caps() const { return cap; }
    void setTextColor(const PaintColor& color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeycapRow cap;
    QString text;
    PaintColor textColor = Paint::ink;
};

// A row of key hints in the small muted type that teaches keys under a panel.
class KeyHints final : public QWidget {
    Q_OBJECT
public:
    // Pairs of (keys, English text), in order.
    explicit KeyHints(const QList<QPair<QStringList, QString>>& hints, QWidget* parent = nullptr);
};

// The button that cancels a surface, showing the Esc key. It only shows the key: the
// surface handles the Esc key itself.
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
