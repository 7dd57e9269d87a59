#pragma once

#include "panels/dropdown/dropdown_model.h"
#include "panels/panel/floating_panel.h"
#include "platform/color_scheme.h"
#include "platform/input_monitor.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;

namespace quorvel {

class Screens;

// The application's one popup list. A control opens it beside itself; it watches the
// keyboard, the mouse, the application and the owner window while open, closes on any of
// them, and reports the chosen row. Opening a list closes the one that was open.
class DropdownList final : public QObject {
    Q_OBJECT
public:
    // `colorScheme` answers the look the list is drawn in when it opens.
    DropdownList(Screens& screens, Scheduler& scheduler, InputMonitor& monitor,
                 std::function<ColorScheme()> colorScheme);
    ~DropdownList() override;

    // `anchor` is the control's screen rectangle (y up); `owner` its window, which may be
    // none; `choose` runs with the chosen index after the list has closed.
    void open(QList<DropdownRow> rows, std::optional<int> selected, const QRectF& anchor, QWidget* owner,
              std::function<void(int)> choose);
    // Closes the list and then runs the opener's choice, when the row can be chosen.
    void choose(int index);
    // Safe to call when nothing is open.
    void close();

    bool isOpen() const { return model != nullptr; }
    DropdownModel* openModel() const { return model; }
    FloatingPanel* openPanel() const { return panel; }

    // A key pressed in one of the application's windows while the list is open; true when
    // the list took it, so that nothing else sees it.
    bool handleKey(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchForDismissal();
    bool isInPanel(const QObject* window) const;

    Screens& screens;
    Scheduler& scheduler;
    InputMonitor& monitor;
    std::function<ColorScheme()> colorScheme;

    QPointer<FloatingPanel> panel;
    QPointer<DropdownModel> model;
    QPointer<QWidget> owner;
    QRect ownerGeometry;
    std::vector<InputMonitor::MonitorId> monitors;
    std::vector<QMetaObject::Connection> observers;
    bool watchingOurWindows = false;
    std::function<void(int)> chosen;
};

} // namespace quorvel
