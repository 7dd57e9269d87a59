#pragma once

#include "platform/color_scheme.h"
#include "review/covering/covering_progress_model.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace quorvel {

class ProgressSpinner;
class Scheduler;

// The panel shown while a screenshot's private details are being covered: a spinner,
// "Covering private details" and the lines read so far. It draws no background of its own.
class CoveringView final : public QWidget {
    Q_OBJECT
public:
    // `scheme` is the panel's; the texts take its colours.
    CoveringView(CoveringProgressModel* model, Scheduler& scheduler, ColorScheme scheme, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title; }
    QLabel* progressLabel() const { return line; }
    ProgressSpinner* spinner() const { return turning; }

private:
    void modelChanged();

    QPointer<CoveringProgressModel> model;
    ProgressSpinner* turning;
    QLabel* title;
    QLabel* line;
};

} // namespace quorvel
