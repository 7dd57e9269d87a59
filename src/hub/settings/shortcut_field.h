#pragma once

#include "hub/settings/shortcut_recorder.h"

#include <QUuid>
#include <QWidget>

class QAbstractButton;

namespace quorvel {

class KeyboardLayout;
class StyledButton;

// One global shortcut as a key cap that records a new one through the shared recorder
// when clicked. It knows nothing of actions: the owner hands it the value to show and
// the callbacks that judge what was recorded.
class ShortcutField final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString label; // what the shortcut does, for assistive technology
        bool showsChange = true; // a "Change"/"Cancel" button beside the cap
    };

    ShortcutField(ShortcutRecorder& recorder, const KeyboardLayout& layout, Options options,
                  ShortcutRecorder::ResultCallback onChange, ShortcutRecorder::CancelCallback onCancel,
                  QWidget* parent = nullptr);
    ~ShortcutField() override;

    std::optional<Shortcut> value() const { return shown; }
    void setValue(const std::optional<Shortcut>& value);

    QUuid id() const { return fieldID; }
    bool isRecording() const { return recorder.activeID() == fieldID; }
    QString capText() const;

    // Starts recording, or cancels the recording of this field.
    void toggle();

    QAbstractButton* capButton() const;
    // None when the field has no "Change" button.
    StyledButton* changeButton() const { return change; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class Cap;

    void refresh();
    // A field that goes off screen stops recording and is no longer under the pointer.
    void letGo();

    ShortcutRecorder& recorder;
    const KeyboardLayout& layout;
    Options options;
    ShortcutRecorder::ResultCallback onChange;
    ShortcutRecorder::CancelCallback onCancel;
    const QUuid fieldID = QUuid::createUuid();
    std::optional<Shortcut> shown;
    Cap* cap;
    StyledButton* change = nullptr;
};

} // namespace quorvel
