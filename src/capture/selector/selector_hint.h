#pragma once

#include "platform/color_scheme.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace quorvel {

enum class AfterPaste;
enum class RecordingSound;

// One entry of the selector's hint line: an optional key cap and its explanation.
struct HintPart {
    QString key = {}; // empty: no key cap
    QString text = {};
    bool lit = false;
    bool cancels = false;
    bool cycles = false;

    bool operator==(const HintPart&) const = default;
};

// The colours of the hint line and of the selection's size label.
struct HintLook {
    QColor surface;
    QColor line;
    QColor ink;
    QColor raised;
    QColor lip;
    QColor lit;
    QColor litLip;
    QColor litInk;

    static HintLook forScheme(ColorScheme scheme);
};

// What the hint line's content depends on: the selector's configuration and state and
// the settings that decide the Alt entry.
struct HintState {
    bool windowsPickable = false; // the caller may be given a window
    std::optional<QString> dragPrompt = {};
    std::optional<QString> destination = {};
    bool markupHint = false;
    bool soundPicker = false;
    RecordingSound recordingSound{};
    bool flipsSend = false;
    bool sendOverride = false;
    bool clipboardOnly = false;
    AfterPaste afterPaste{};
};

std::optional<HintPart> optionPart(const HintState& state);
HintPart escPart();
QList<HintPart> areaHint(const HintState& state);
QList<HintPart> windowHint(const HintState& state);
QList<HintPart> dragHint(const HintState& state);

// Rectangles here are in view coordinates with the origin at the bottom left, y up;
// `viewHeight` turns them into the painter's top-left coordinates.
void drawRaisedPanel(QPainter& painter, qreal viewHeight, const QRectF& rect, qreal radius, const HintLook& look);

// Draws the pill centred in `width` with its bottom at `bottom`; returns the rectangle of
// the cancelling part (the last one wins) and reports the cycling part's to `cycleRect`.
std::optional<QRectF> drawHintLine(QPainter& painter, qreal viewHeight, const QList<HintPart>& parts,
                                   const std::function<void(QRectF)>& cycleRect, qreal width, qreal bottom,
                                   const HintLook& look);

} // namespace quorvel
