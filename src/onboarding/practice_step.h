#pragma once

#include "model/settings/preferences.h"
#include "onboarding/practice_progress.h"
#include "onboarding/setup_context.h"

#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace quorvel {

class LiveKey;
class LiveShortcutKeys;
class ShortcutRow;
class Split;

// The rows of what to do, in order, and the letter that picks the capture.
struct PracticeRow {
    PracticeStage stage;
    QString title;

    bool operator==(const PracticeRow&) const = default;
};
QList<PracticeRow> practiceRows(const FeatureSet& features, const QString& shortcutText);
QString practiceLetter(const FeatureSet& features);
// The Send list's shortcut as the instructions name it, or "the shortcut" without one.
QString practiceShortcutText(const HotkeyCenter& hotkeys, const KeyboardLayout& layout);

// The fourth step: a first send with the real Send-list shortcut and letter over a practice
// picture, landing in a drawn message box. While it shows, the send flow hands it the
// capture instead of delivering it and the hotkey centre tells it of every press; both
// hooks are cleared when it goes.
class PracticeStep final : public QWidget {
    Q_OBJECT
public:
    static constexpr auto pollEvery = std::chrono::milliseconds(30);
    static constexpr auto firingFor = std::chrono::milliseconds(200);

    explicit PracticeStep(const SetupContext& context, QWidget* parent = nullptr);
    ~PracticeStep() override;

    Split& frame() const { return *split; }
    const PracticeProgress& progress() const { return state; }
    bool isFiring() const { return firing; }
    QString stageTitle() const;
    QString stageHint() const;
    // The row to record the Send list's shortcut again; shown while the desktop refuses it.
    ShortcutRow* shortcutRow() const { return sendListRow; }

private:
    void poll();
    void receive(const Payload& payload);
    void showStage();
    void showBox();
    QWidget* shortcutRepair();

    const SetupContext context;
    PracticeProgress state;
    quint64 heldKeys = 0;
    bool firing = false;
    Split* split;
    QVBoxLayout* rows;
    QLabel* title; // the current stage's instruction
    QLabel* hint;
    LiveShortcutKeys* shortcutKeys = nullptr;
    ShortcutRow* sendListRow = nullptr; // while the Send list's shortcut failed to register
    LiveKey* letterKey;
    QLabel* boxPicture;
    QLabel* boxText;
    QLabel* boxFooter;
    QWidget* box;
    QWidget* sendPicture;
    ScopedTimer pollTimer;
};

} // namespace quorvel
