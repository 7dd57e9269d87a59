#include "hub/prompts/prompts_group.h"

#include "hub/prompts/prompt_editor.h"
#include "model/localized_text.h"
#include "panels/controls/settings_group.h"
#include "panels/controls/styled_button.h"
#include "panels/paint.h"
#include "panels/plain_label.h"
#include "panels/typeface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {
namespace {

QList<QUuid> idsOf(const QList<Prompt>& prompts)
{
    QList<QUuid> ids;
    for (const Prompt& prompt : prompts)
        ids.append(prompt.id);
    return ids;
}

} // namespace

PromptsGroup::PromptsGroup(Preferences& preferences, DropdownList& lists, Screens& screens, ColorScheme scheme,
                           QWidget* parent)
    : QWidget(parent)
    , promptsModel(preferences)
    , lists(lists)
    , screens(screens)
    , scheme(scheme)
    , layout(new QVBoxLayout(this))
{
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&promptsModel, &PromptsModel::changed, this, &PromptsGroup::refresh);
    rebuild();
}

void PromptsGroup::refresh()
{
    const QList<Prompt> prompts = promptsModel.prompts();
    if (idsOf(prompts) != shownIDs) {
        rebuild();
        return;
    }
    for (int index = 0; index < prompts.size(); ++index)
        promptEditors.at(index)->showPrompt(prompts.at(index), PromptsModel::numberLabel(prompts.at(index), prompts));
    hint->setText(promptsModel.hint());
    add->setEnabled(promptsModel.canAdd());
}

void PromptsGroup::rebuild()
{
    const QList<Prompt> prompts = promptsModel.prompts();
    if (card) {
        layout->removeWidget(card);
        card->deleteLater();
        card->hide();
    }
    promptEditors.clear();
    card = new SettingsGroup(
        QStringLiteral("Your prompts"),
        QStringLiteral("After Shift + letter, press a prompt's number and it goes in under what you send. Set a prompt "
                       "to “Add automatically” and it goes in every time you send that kind of thing, unless you "
                       "pick another prompt."));
    for (const Prompt& prompt : prompts) {
        auto* editor = new PromptEditor(promptsModel, prompt, lists, screens, scheme);
        promptEditors.append(editor);
        card->addRow(editor);
    }

    auto* addRow = new QWidget;
    auto* row = new QHBoxLayout(addRow);
    row->setContentsMargins(0, 0, 0, 0);
    hint = plainLabel(promptsModel.hint(), systemFont(12), Paint::mutedInk.in(scheme));
    add = new StyledButton(QuietButton{}, localizedText(QStringLiteral("Add a prompt")));
    add->setEnabled(promptsModel.canAdd());
    connect(add, &QAbstractButton::clicked, &promptsModel, &PromptsModel::add);
    row->addWidget(hint, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(add, 0, Qt::AlignVCenter);
    card->addRow(addRow);

    layout->addWidget(card);
    shownIDs = idsOf(prompts);
}

} // namespace quorvel
