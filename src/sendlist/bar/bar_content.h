#pragma once

#include "model/settings/capture_choices.h"

#include <QString>

#include <optional>

namespace quorvel {

class PaletteModel;

// What the bar after a capture shows, decided from its model alone: the view only lays
// these out.

// Which parts of the card are there.
struct BarSections {
    bool captureRow = false; // with the line under it
    bool middle = false; // the line, then the Add and Prompt rows that are there
    bool addRow = false;
    bool promptRow = false;
    bool copyOnly = false;

    bool operator==(const BarSections&) const = default;
};

BarSections barSections(const PaletteModel& model, bool hasCapture, bool canMarkUp);

// The Send button's title: "Copy" for the clipboard, "Save" for the folder, "Send all N"
// with items waiting (N counts this capture too), else "Send".
QString barSendTitle(const PaletteModel& model);
// The Send button's tip, by the setting and whether items wait.
QString barSendTip(AfterPaste afterPaste, int stackCount);
// The key cap of the prompt hint: "1–" and the last prompt with a digit key, at most 9.
QString barPromptHintKey(int promptCount);
// The capture's one-line description: line feeds as spaces, at most 300 characters.
QString barSummaryLine(const QString& summary);

// The Save as workflow control: a button until a save was tried, then for the rest of the
// bar's life the outcome in words.
class WorkflowSaveState {
public:
    // `saved` is none when the list of workflows was full; `storedCount` is the number of
    // workflows stored after the save.
    void record(bool saved, int storedCount);

    bool showsButton() const { return !number && !full; }
    // The words shown in place of the button; empty while it is a button.
    QString text() const;
    std::optional<int> savedNumber() const { return number; }
    bool isFull() const { return full; }

private:
    std::optional<int> number;
    bool full = false;
};

} // namespace quorvel
