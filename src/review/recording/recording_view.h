#pragma once

#include "platform/scheduler.h"
#include "review/recording/recording_model.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace quorvel {

class SymbolButton;

// The readout of a recording: a blinking red dot, the time in a retro digit font and the
// sound badge, on a dark card. It redraws every 0.6 seconds while the dot blinks.
class RecordingReadout final : public QWidget {
    Q_OBJECT
public:
    RecordingReadout(const RecordingModel& model, Scheduler& scheduler, bool reduceMotion, QWidget* parent = nullptr);

    double dotOpacity() const;
    bool blinks() const { return tick.isActive(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void scheduleBlink();
    void modelChanged();

    const RecordingModel& model;
    Scheduler& scheduler;
    bool reduceMotion;
    ScopedTimer tick;
};

// The small panel shown while a screen recording runs: the readout, "Discard" and
// "Stop & send". It only reports the presses; each sets the model's `stopping` first.
// Always drawn in the light colours.
class RecordingView final : public QWidget {
    Q_OBJECT
public:
    struct Fields {
        RecordingModel* model = nullptr;
        QString stopHint; // the stop button's tooltip; empty for none
        std::function<void()> onStop;
        std::function<void()> onDiscard;
        bool reduceMotion = false;
    };

    RecordingView(Fields fields, Scheduler& scheduler, QWidget* parent = nullptr);

    RecordingReadout* readout() const { return display; }
    SymbolButton* discardButton() const { return discard; }
    SymbolButton* stopButton() const { return stop; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void press(const std::function<void()>& action);
    void modelChanged();

    Fields fields;
    QPointer<RecordingModel> model;
    RecordingReadout* display;
    SymbolButton* discard;
    SymbolButton* stop;
};

} // namespace quorvel
