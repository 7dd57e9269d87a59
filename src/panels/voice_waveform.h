#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QWidget>

namespace quorvel {

// The bars for the newest `bars` of `levels` (oldest first, each 0…1) in a row of the
// given height: 2 points wide, 2 apart, centred vertically, never lower than a 2-point dot.
// A bar keeps its place as new levels arrive, so the pattern moves from right to left.
QList<QRectF> waveformBars(const QList<float>& levels, int bars, qreal height);

// The newest microphone levels as a row of thin rounded bars. Its owner hands it the
// meter's levels whenever they change. Decorative: assistive technologies skip it.
class VoiceWaveform final : public QWidget {
    Q_OBJECT
public:
    VoiceWaveform(int bars, QColor color, qreal height, QWidget* parent = nullptr);

    void setLevels(QList<float> levels);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QRectF> currentBars() const { return waveformBars(levels, bars, height); }

    int bars;
    QColor color;
    qreal height;
    QList<float> levels;
};

} // namespace quorvel
