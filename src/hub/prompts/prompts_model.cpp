#include "hub/prompts/prompts_model.h"

#include "model/localized_text.h"
#include "model/settings/preferences.h"

namespace quorvel {

PromptsModel::PromptsModel(Preferences& preferences, QObject* parent)
    : QObject(parent)
    , preferences(preferences)
{
    connect(&preferences, &Preferences::promptsChanged, this, &PromptsModel::changed);
}

QList<Prompt> PromptsModel::prompts() const
{
    return preferences.prompts();
}

QString PromptsModel::numberLabel(const Prompt& prompt, const QList<Prompt>& prompts)
{
    static const QString none(QChar(0x2013));
    if (prompt.text.trimmed().isEmpty())
        return none;
    const QList<Prompt> usable = Prompt::usable(prompts);
    for (int index = 0; index < usable.size(); ++index)
        if (usable.at(index).id == prompt.id)
            return QString::number(index + 1);
    return none;
}

QString PromptsModel::deleteLabel(const Prompt& prompt)
{
    return localizedFormat(QStringLiteral("Delete %@"), {prompt.title()});
}

QString PromptsModel::hint() const
{
    return canAdd() ? localizedText(QStringLiteral("Up to nine."))
                    : localizedText(QStringLiteral("Nine is as far as the number keys go."));
}

void PromptsModel::add()
{
    QList<Prompt> list = prompts();
    if (list.size() >= limit)
        return;
    list.append(Prompt{QUuid::createUuid(), {}, {}, std::nullopt});
    preferences.setPrompts(list);
}

void PromptsModel::remove(const QUuid& id)
{
    QList<Prompt> list = prompts();
    list.removeIf([&](const Prompt& prompt) { return prompt.id == id; });
    preferences.setPrompts(list);
}

template <typename Edit> void PromptsModel::edit(const QUuid& id, Edit&& change)
{
    QList<Prompt> list = prompts();
    for (Prompt& prompt : list)
        if (prompt.id == id)
            change(prompt);
    preferences.setPrompts(list);
}

void PromptsModel::setName(const QUuid& id, const QString& name)
{
    edit(id, [&](Prompt& prompt) { prompt.name = name; });
}

void PromptsModel::setText(const QUuid& id, const QString& text)
{
    edit(id, [&](Prompt& prompt) { prompt.text = text; });
}

void PromptsModel::setAddTo(const QUuid& id, std::optional<AppAction> action)
{
    // Only the actions a prompt can go in with every time.
    if (action && !Prompt::addToChoices().contains(*action))
        return;
    edit(id, [&](Prompt& prompt) { prompt.addTo = action; });
}

} // namespace quorvel
