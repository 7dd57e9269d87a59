#include "capture/selector/selector_hint.h"

#include "model/localized_text.h"
#include "model/settings/capture_choices.h"
#include "model/shortcut.h"
#include "panels/typeface.h"
#include "platform/key_codes.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quorvel {

namespace {

// Key caps show the Linux names of the keys, never translated.
QString modifierKey(quint32 mask)
{
    return modifierNames(mask).value(0);
}

HintPart textPart(const QString& text)
{
    return HintPart{.key = {}, .text = text};
}

HintPart keyPart(const QString& key, const QString& text)
{
    return HintPart{.key = key, .text = text};
}

QString firstText(const HintState& state)
{
    return state.dragPrompt.value_or(localizedText(QStringLiteral("Drag over an area")));
}

void appendDestination(QList<HintPart>& parts, const HintState& state)
{
    if (state.destination)
        parts << textPart(localizedFormat(QStringLiteral("to %@"), {*state.destination}));
}

void appendMarkup(QList<HintPart>& parts, const HintState& state, const QString& text)
{
    if (state.markupHint)
        parts << keyPart(modifierKey(modifierMask::shift), localizedText(text));
}

void appendOption(QList<HintPart>& parts, const HintState& state)
{
    if (auto part = optionPart(state))
        parts << *part;
}

QColor rgb(int r, int g, int b, qreal alpha = 1)
{
    QColor color(r, g, b);
    color.setAlphaF(float(alpha));
    return color;
}

// From the bottom-left convention of the rectangles here to the painter's.
QRectF painterRect(const QRectF& rect, qreal viewHeight)
{
    return {rect.x(), viewHeight - rect.y() - rect.height(), rect.width(), rect.height()};
}

void fillRounded(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, color);
}

void strokeRounded(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color)
{
    painter.save();
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect, radius, radius);
    painter.restore();
}

// Text drawn with its measured box's bottom-left corner at `origin` (bottom-left convention).
void drawText(QPainter& painter, qreal viewHeight, QPointF origin, const QString& text, const QFont& font,
              const QColor& color)
{
    const QFontMetricsF metrics(font);
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QPointF(origin.x(), viewHeight - origin.y() - metrics.descent()), text);
    painter.restore();
}

QSizeF measure(const QString& text, const QFont& font)
{
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

} // namespace

HintLook HintLook::forScheme(ColorScheme scheme)
{
    const bool dark = scheme == ColorScheme::dark;
    HintLook look;
    look.surface = dark ? rgb(36, 29, 22) : rgb(251, 246, 233);
    look.line = dark ? rgb(66, 56, 43) : rgb(214, 204, 181);
    look.ink = dark ? rgb(239, 232, 214) : rgb(43, 35, 27);
    look.raised = dark ? rgb(49, 41, 31) : rgb(239, 232, 214);
    look.lip = dark ? rgb(189, 177, 150, 0.55) : rgb(101, 89, 74, 0.55);
    look.lit = rgb(200, 72, 31);
    look.litLip = rgb(138, 46, 16);
    look.litInk = rgb(251, 246, 233);
    return look;
}

std::optional<HintPart> optionPart(const HintState& state)
{
    if (!state.windowsPickable || state.sendOverride || state.clipboardOnly)
        return std::nullopt;
    const auto word = hintWord(state.afterPaste);
    if (!word)
        return std::nullopt;
    HintPart part = keyPart(modifierKey(modifierMask::option), *word);
    part.lit = state.flipsSend;
    return part;
}

HintPart escPart()
{
    static const HintPart part{
        .key = QStringLiteral("esc"), .text = localizedText(QStringLiteral("cancel")), .cancels = true};
    return part;
}

QList<HintPart> areaHint(const HintState& state)
{
    QList<HintPart> parts{textPart(firstText(state))};
    if (state.windowsPickable) {
        appendDestination(parts, state);
        parts << keyPart(QStringLiteral("space"), localizedText(QStringLiteral("pick a window")));
        appendMarkup(parts, state, QStringLiteral("as you let go: mark it up"));
        appendOption(parts, state);
    } else if (state.soundPicker) {
        HintPart sound = keyPart(QStringLiteral("S"), soundLine(state.recordingSound));
        sound.lit = state.recordingSound != RecordingSound::off;
        sound.cycles = true;
        parts << sound;
    }
    return parts << escPart();
}

QList<HintPart> windowHint(const HintState& state)
{
    QList<HintPart> parts{textPart(localizedText(QStringLiteral("Click a window")))};
    appendDestination(parts, state);
    parts << keyPart(QStringLiteral("space"), localizedText(QStringLiteral("pick an area")));
    appendMarkup(parts, state, QStringLiteral("as you click: mark it up"));
    appendOption(parts, state);
    return parts << escPart();
}

QList<HintPart> dragHint(const HintState& state)
{
    QList<HintPart> parts{keyPart(QStringLiteral("space"), localizedText(QStringLiteral("hold to move it")))};
    if (state.windowsPickable) {
        appendMarkup(parts, state, QStringLiteral("as you let go: mark it up"));
        appendOption(parts, state);
        parts << keyPart(modifierKey(modifierMask::control), localizedText(QStringLiteral("as you let go: copy only")));
    }
    return parts << escPart();
}

void drawRaisedPanel(QPainter& painter, qreal viewHeight, const QRectF& rect, qreal radius, const HintLook& look)
{
    const QRectF drawn = painterRect(rect, viewHeight);
    // A soft shadow two points below: a few widening, fading rings stand in for the blur.
    for (int ring = 5; ring >= 1; --ring) {
        QColor shadow(0, 0, 0);
        shadow.setAlphaF(float(0.22 / 5));
        const qreal grow = ring * 2.0;
        fillRounded(painter, drawn.translated(0, 2).adjusted(-grow / 2, -grow / 2, grow / 2, grow / 2),
                    radius + grow / 2, shadow);
    }
    fillRounded(painter, drawn, radius, look.surface);
    strokeRounded(painter, drawn.adjusted(0.5, 0.5, -0.5, -0.5), radius, look.line);
}

std::optional<QRectF> drawHintLine(QPainter& painter, qreal viewHeight, const QList<HintPart>& parts,
                                   const std::function<void(QRectF)>& cycleRect, qreal width, qreal bottom,
                                   const HintLook& look)
{
    const QFont textFont = systemFont(13, QFont::Medium);
    const QFont keyFont = systemFont(11, QFont::Medium);

    struct Measured {
        QSizeF key;
        QSizeF text;
        qreal capWidth = 0;
        qreal advance = 0;
    };
    QList<Measured> sizes;
    qreal total = 0;
    for (const HintPart& part : parts) {
        Measured m;
        m.text = measure(part.text, textFont);
        if (!part.key.isEmpty()) {
            m.key = measure(part.key, keyFont);
            m.capWidth = std::max(19.0, m.key.width() + 12);
            m.advance = m.capWidth + 6;
        }
        total += m.advance + m.text.width();
        sizes << m;
    }
    if (!parts.isEmpty())
        total += 18 * (parts.size() - 1);
    const qreal height = parts.isEmpty() ? 35 : std::max(sizes.first().text.height(), 19.0) + 16;

    const QRectF pill((width - total) / 2 - 14, bottom, total + 28, height);
    drawRaisedPanel(painter, viewHeight, pill, 10, look);

    std::optional<QRectF> cancelRect;
    qreal x = pill.left() + 14;
    const qreal midY = pill.center().y();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const HintPart& part = parts[i];
        const Measured& m = sizes[i];
        if (i > 0)
            x += 18;
        const qreal start = x;
        if (!part.key.isEmpty()) {
            const QRectF cap(x, midY - 8.5, m.capWidth, 19);
            fillRounded(painter, painterRect(cap.translated(0, -2), viewHeight), 5, part.lit ? look.litLip : look.lip);
            fillRounded(painter, painterRect(cap, viewHeight), 5, part.lit ? look.lit : look.raised);
            strokeRounded(painter, painterRect(cap, viewHeight).adjusted(0.5, 0.5, -0.5, -0.5), 5,
                          part.lit ? look.lit : look.line);
            drawText(painter, viewHeight, {cap.center().x() - m.key.width() / 2, cap.center().y() - m.key.height() / 2},
                     part.key, keyFont, part.lit ? look.litInk : look.ink);
            x = cap.right() + 6;
        }
        drawText(painter, viewHeight, {x, midY - m.text.height() / 2}, part.text, textFont, look.ink);
        const qreal end = x + m.text.width();
        x = end;
        const QRectF chip(start - 4, pill.top() + 3, end - start + 8, height - 6);
        if (part.cancels)
            cancelRect = chip;
        if (part.cycles && cycleRect)
            cycleRect(chip);
    }
    return cancelRect;
}

} // namespace quorvel
