#pragma once

#include "hub/settings/shortcut_recorder.h"
#include "panels/controls/styled_button.h"

#include <QUuid>

namespace quorvel {

class KeyboardLayout;

// The shortcut of one workflow as a field: a click records through the shared recorder
// and a second click stops it; what it records goes to `onChange`, whose problem keeps it
// recording; Delete or Backspace turns the shortcut off; Esc or a click elsewhere cancels.
class WorkflowShortcutField final : public StyledButton {
    Q_OBJECT
public:
    struct Hooks {
        std::function<std::optional<Shortcut>()> value;
        // Names what the shortcut is for, for assistive technology.
        std::function<QString()> label;
        ShortcutRecorder::ResultCallback onChange;
        ShortcutRecorder::CancelCallback onCancel;
    };

    WorkflowShortcutField(ShortcutRecorder& recorder, const KeyboardLayout& layout, Hooks hooks,
                          QWidget* parent = nullptr);
    ~WorkflowShortcutField() override;

    bool isRecording() const { return recorder.activeID() == fieldID; }
    // Shows the stored shortcut again.
    void refresh();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    ShortcutRecorder& recorder;
    const KeyboardLayout& layout;
    Hooks hooks;
    const QUuid fieldID = QUuid::createUuid();
};

} // namespace quorvel
