#pragma once

#include "panels/controls/hover_button.h"
#include "panels/eased_progress.h"

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPainter;

namespace quorvel {

// The card a step shows a row on.
struct SetupCard {
    bool rich = false; // a taller card, for rows with a second line
    QColor fill;
    QColor edge;
    qreal edgeWidth = 1;

    static constexpr qreal sidePadding = 14;
    static constexpr qreal topPadding = 8;
    static constexpr qreal radius = 10;
    qreal minimumHeight() const { return rich ? 76 : 44; }

    void paint(QPainter& painter, const QRectF& rect) const;
};

// Content on a card: the card's padding around a layout of the caller's.
class SetupCardFrame final : public QWidget {
    Q_OBJECT
public:
    explicit SetupCardFrame(SetupCard card, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SetupCard card;
};

// The selection marks, drawn in a square of `size`; `on` runs from 0 (off) to 1 (on) so
// that a change can be drawn part of the way.
void paintRadioDot(QPainter& painter, const QRectF& square, qreal on);
void paintCheckBox(QPainter& painter, const QRectF& square, qreal on);

// Draws a row's leading picture centred in its box, at the opacity given.
using LeadPainter = std::function<void(QPainter& painter, const QRectF& box)>;
// A system symbol of the setup at `pointSize`, in ink.
LeadPainter symbolLead(const QString& name, qreal pointSize);

// A choice on a card: a leading picture, the title (with an optional badge) and an optional
// second line, and a check box or a radio dot. A click anywhere on the card runs `clicked`.
class OptionRow final : public HoverButton {
    Q_OBJECT
public:
    struct Fields {
        QString title; // localised already, as the detail and the badge
        std::optional<QString> detail;
        std::optional<QString> badge;
        bool on = false;
        bool radio = false;
        LeadPainter lead;
    };

    static constexpr qreal markSize = 20;
    static constexpr qreal leadSize = 24;
    static constexpr auto onChange = std::chrono::milliseconds(160);

    OptionRow(Fields fields, bool reduceMotion, QWidget* parent = nullptr);

    bool isOn() const { return fields.on; }
    // Animated unless reduce motion is on.
    void setOn(bool on);
    // How far the row shows as on now, 0 to 1.
    qreal shownOn() const { return onProgress.value(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override { update(); }

private:
    qreal textWidth(qreal width) const;
    QFont titleFont() const;
    QFont detailFont() const;
    QFont badgeFont() const;

    Fields fields;
    bool reduceMotion;
    EasedProgress onProgress;
};

// A line of the setup's text in one font and colour, wrapping when asked.
QLabel* setupLabel(const QString& shown, const QFont& font, const QColor& color, bool wraps = false);

} // namespace quorvel
