#pragma once

#include "platform/scheduler.h"

#include <QWidget>

namespace quorvel {

// A small spinning progress indicator; it turns only while shown.
class ProgressSpinner final : public QWidget {
    Q_OBJECT
public:
    explicit ProgressSpinner(Scheduler& scheduler, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void turn();

    Scheduler& scheduler;
    ScopedTimer tick;
    int step = 0;
};

} // namespace quorvel
