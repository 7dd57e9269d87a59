#include "sendlist/picker_rows.h"

#include "capture/concealed_texts.h"
#include "capture/private_text.h"
#include "model/localized_text.h"
#include "sendlist/picker_model.h"

namespace quorvel {

QList<PickerRow> pickerRows(const PickerModel& model, bool canSave,
                            const std::function<bool(const AgentTarget&)>& isRunning)
{
    QList<PickerRow> rows;
    const int agentCount = int(model.agents().size());
    for (int index = 0; index < model.targetCount(); ++index) {
        PickerRow row;
        row.index = index;
        row.target = model.target(index);
        if (index < 9)
            row.number = index + 1;
        if (!row.target->webTab) {
            const QString& id = row.target->bundleID;
            if (model.hereID == id)
                row.badges << QStringLiteral("You're in it");
            if (model.lastID == id)
                row.badges << QStringLiteral("Last used");
            if (isRunning && !isRunning(*row.target))
                row.badges << QStringLiteral("Closed");
        }
        if (index == agentCount) {
            row.startsOthers = true;
            row.headingTop = index == 0 ? 2 : 8;
        }
        rows << row;
    }
    if (canSave && model.hasFolder) {
        PickerRow folder;
        folder.index = model.targetCount();
        rows << folder;
    }
    return rows;
}

QString pickerDetail(const Payload& payload, const ConcealedTexts* concealed, const QString& summary)
{
    if (const auto* text = std::get_if<Payload::Text>(&payload.value())) {
        if ((concealed && concealed->contains(text->text)) || looksPrivate(text->text))
            return Translations::lookup(QStringLiteral("Hidden, it looks private"));
        return text->text;
    }
    if (const auto* link = std::get_if<Payload::Link>(&payload.value()))
        return link->title;
    return summary;
}

} // namespace quorvel
