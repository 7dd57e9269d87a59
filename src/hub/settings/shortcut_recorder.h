#pragma once

#include "model/shortcut.h"
#include "model/shortcut_check.h"

#include <QMetaObject>
#include <QObject>
#include <QUuid>

#include <functional>
#include <optional>

namespace quorvel {

class HotkeyCenter;

// The one recorder behind every shortcut field. While a field records it takes the
// application's keyboard: every key press comes here and reaches no control, the held
// modifiers are published for the field to show, and the application's own global
// shortcuts are released, so a chord already in use runs nothing. It stores nothing:
// the field's callbacks decide what a recorded chord means.
class ShortcutRecorder final : public QObject {
    Q_OBJECT
public:
    // Takes the chord, or none to clear the shortcut; a problem keeps the recording open.
    using ResultCallback = std::function<std::optional<ShortcutProblem>(std::optional<Shortcut>)>;
    using CancelCallback = std::function<void()>;

    // The modifiers that count while recording (keyFlag bits).
    static constexpr quint64 heldMask = keyFlag::shift | keyFlag::control | keyFlag::option | keyFlag::command;

    // `hotkeys` must outlive the recorder.
    explicit ShortcutRecorder(HotkeyCenter& hotkeys, QObject* parent = nullptr);
    ~ShortcutRecorder() override;

    // The field that records now; none while idle.
    std::optional<QUuid> activeID() const { return active; }
    // The modifiers held now while recording (keyFlag bits within heldMask).
    quint64 held() const { return heldFlags; }
    // The field under the pointer, written by the fields as the pointer enters and leaves.
    std::optional<QUuid> hoveredID;

    // Records for the field `id`; a field that records already is cancelled first.
    void start(const QUuid& id, ResultCallback onResult, CancelCallback onCancel);
    // What a click on a field does: records for it, or ends its own recording without a
    // result, so that every kind of field answers a second click alike.
    void toggle(const QUuid& id, ResultCallback onResult, CancelCallback onCancel);
    // Ends a recording without a result and runs its cancel callback; nothing while idle.
    void cancel();

    // What the application's events mean while recording; the event filter calls these.
    void keyDown(const KeyPress& press);
    void modifiersChanged(quint64 flags);
    // A left or right click anywhere in the application; it goes on to its target.
    void mouseDown();

Q_SIGNALS:
    void activeIDChanged();
    void heldChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void install();
    void stop();
    void finish();
    void setHeld(quint64 flags);

    HotkeyCenter& hotkeys;
    std::optional<QUuid> active;
    quint64 heldFlags = 0;
    ResultCallback onResult;
    CancelCallback onCancel;
    bool listening = false;
    QMetaObject::Connection applicationStateWatch;
    QMetaObject::Connection focusWindowWatch;
};

} // namespace quorvel
