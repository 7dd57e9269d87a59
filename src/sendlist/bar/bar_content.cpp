#include "sendlist/bar/bar_content.h"

#include "model/localized_text.h"
#include "sendlist/palette_model.h"

#include <algorithm>

namespace quorvel {

namespace {

constexpr int summaryLimit = 300;

} // namespace

BarSections barSections(const PaletteModel& model, bool hasCapture, bool canMarkUp)
{
    BarSections sections;
    sections.captureRow = hasCapture;
    const bool clipboard = model.isClipboardStop();
    sections.middle = !clipboard && (canMarkUp || model.canAddVoice() || model.canStack() || model.canAsk());
    sections.addRow = sections.middle && (canMarkUp || model.canAddVoice() || model.canStack());
    sections.promptRow = sections.middle && model.canAsk() && !model.isFolderStop();
    sections.copyOnly = !clipboard;
    return sections;
}

QString barSendTitle(const PaletteModel& model)
{
    if (model.isClipboardStop())
        return localizedText(QStringLiteral("Copy"));
    if (model.isFolderStop())
        return localizedText(QStringLiteral("Save"));
    if (model.stackCount() > 0)
        return localizedFormat(QStringLiteral("Send all %@"), {QString::number(model.stackCount() + 1)});
    return localizedText(QStringLiteral("Send"));
}

QString barSendTip(AfterPaste afterPaste, int stackCount)
{
    const bool sends = afterPaste == AfterPaste::pasteAndSend;
    if (stackCount > 0)
        return localizedText(
            sends ? QStringLiteral("Paste everything into one message and press Enter, so it goes "
                                   "straight away.")
                  : QStringLiteral("Paste everything into one message. It isn't sent: you press Enter."));
    return localizedText(sends ? QStringLiteral("Paste it into the agent's message box and press Enter, so it goes "
                                                "straight away.")
                               : QStringLiteral("Paste it into the agent's message box. It isn't sent: you add your "
                                                "question and press Enter."));
}

QString barPromptHintKey(int promptCount)
{
    return QStringLiteral("1\u2013") + QString::number(std::min(9, promptCount));
}

QString barSummaryLine(const QString& summary)
{
    QString line = summary;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line.left(summaryLimit);
}

void WorkflowSaveState::record(bool saved, int storedCount)
{
    if (saved)
        number = storedCount;
    else
        full = true;
}

QString WorkflowSaveState::text() const
{
    if (number)
        return localizedFormat(QStringLiteral("Saved as workflow %@"), {QString::number(*number)});
    if (full)
        return localizedText(QStringLiteral("You have nine workflows already."));
    return {};
}

} // namespace quorvel
