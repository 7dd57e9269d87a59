#pragma once

#include "model/agents/agent_target.h"
#include "model/payloads/payload.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorvel {

class ConcealedTexts;
class PickerModel;

// One row of the quick picker as it is drawn, in order.
struct PickerRow {
    int index = 0; // what the highlight and the host's keys call it
    std::optional<AgentTarget> target; // none for the folder row
    std::optional<int> number; // the digit key that picks it, 1 to 9
    QStringList badges; // English: "You're in it", "Last used", "Closed"
    // The heading above the first other application and the space above it.
    bool startsOthers = false;
    int headingTop = 0;

    bool isFolder() const { return !target; }
};

// The rows of a picker: agents, then the other open applications, then the folder row when
// the model and its view both allow one. `isRunning` tells a closed application.
QList<PickerRow> pickerRows(const PickerModel& model, bool canSave,
                            const std::function<bool(const AgentTarget&)>& isRunning);

// The line under the picker's title: a private-looking or concealed text stays hidden; a
// link shows its page title; anything else its summary.
QString pickerDetail(const Payload& payload, const ConcealedTexts* concealed, const QString& summary);

} // namespace quorvel
