#include "hub/workflows/workflow_shortcut_field.h"

#include "hub/settings/shortcut_row_model.h"

namespace quorvel {

WorkflowShortcutField::WorkflowShortcutField(ShortcutRecorder& recorder, const KeyboardLayout& layout, Hooks hooks,
                                             QWidget* parent)
    : StyledButton(QuietButton{false, 110}, QString(), parent)
    , recorder(recorder)
    , layout(layout)
    , hooks(std::move(hooks))
{
    setToolTip(shortcutFieldText::hint());
    connect(this, &QAbstractButton::clicked, this,
            [this] { this->recorder.toggle(fieldID, this->hooks.onChange, this->hooks.onCancel); });
    connect(&recorder, &ShortcutRecorder::activeIDChanged, this, &WorkflowShortcutField::refresh);
    connect(&recorder, &ShortcutRecorder::heldChanged, this, &WorkflowShortcutField::refresh);
    refresh();
}

WorkflowShortcutField::~WorkflowShortcutField()
{
    // A field that goes away while it records takes its recording with it.
    if (isRecording())
        recorder.cancel();
}

void WorkflowShortcutField::refresh()
{
    const std::optional<Shortcut> value = hooks.value ? hooks.value() : std::nullopt;
    setText(shortcutFieldText::cap(isRecording(), recorder.held(), value, layout));
    setAccessibleName(shortcutFieldText::accessibleName(hooks.label ? hooks.label() : QString(), value, layout));
    updateGeometry();
}

void WorkflowShortcutField::enterEvent(QEnterEvent* event)
{
    recorder.hoveredID = fieldID;
    StyledButton::enterEvent(event);
}

void WorkflowShortcutField::leaveEvent(QEvent* event)
{
    if (recorder.hoveredID == fieldID)
        recorder.hoveredID.reset();
    StyledButton::leaveEvent(event);
}

} // namespace quorvel
