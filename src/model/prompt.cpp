#include "model/prompt.h"

#include "model/line_breaks.h"
#include "model/localized_text.h"

#include <QHash>

#include <algorithm>

namespace quorvel {

namespace {

constexpr qsizetype usableLimit = 9; // as far as the number keys go

Prompt promptForSentence(const QString& englishText, const QUuid& id)
{
    return Prompt{id, QString(), localizedText(englishText), std::nullopt};
}

} // namespace

QString Prompt::title() const
{
    const QString trimmedName = name.trimmed();
    if (!trimmedName.isEmpty())
        return trimmedName;
    const QString trimmed = text.trimmed();
    const auto lineBreak = std::find_if(trimmed.begin(), trimmed.end(), isLineBreak);
    return trimmed.left(lineBreak - trimmed.begin());
}

QJsonObject Prompt::toJson() const
{
    QJsonObject json{
        {QStringLiteral("id"), uuidText(id)}, {QStringLiteral("name"), name}, {QStringLiteral("text"), text}};
    if (addTo)
        json.insert(QStringLiteral("addTo"), rawValue(*addTo));
    return json;
}

Decoded<Prompt> Prompt::fromJson(const QJsonValue& json)
{
    JsonObjectReader reader(json);
    Prompt prompt{reader.uuid(QStringLiteral("id")), reader.string(QStringLiteral("name")),
                  reader.string(QStringLiteral("text")), reader.optionalRawValue<AppAction>(QStringLiteral("addTo"))};
    if (reader.error())
        return *reader.error();
    return prompt;
}

QList<Prompt> Prompt::usable(const QList<Prompt>& prompts)
{
    QList<Prompt> counted;
    for (const Prompt& prompt : prompts) {
        if (counted.size() == usableLimit)
            break;
        if (!prompt.text.trimmed().isEmpty())
            counted.append(prompt);
    }
    return counted;
}

std::optional<QString> Prompt::textAddedTo(AppAction action, const QList<Prompt>& prompts)
{
    for (const Prompt& prompt : usable(prompts))
        if (prompt.addTo == action)
            return prompt.text.trimmed();
    return std::nullopt;
}

QList<Prompt> Prompt::builtIns()
{
    QList<Prompt> prompts;
    for (const char* sentence :
         {"What's wrong here?", "Explain this simply.", "How do I fix this?", "What would you change?"}) {
        const QString english = QString::fromUtf8(sentence);
        prompts.append(promptForSentence(english, idForText(english)));
    }
    return prompts;
}

QList<Prompt> Prompt::fromOldQuestions(const std::optional<QStringList>& questions)
{
    if (!questions)
        return builtIns();
    QList<Prompt> prompts;
    QHash<QString, int> seen;
    for (const QString& question : *questions) {
        const QString entry = question.trimmed();
        if (entry.isEmpty())
            continue;
        // A question kept twice still gives two prompts with ids of their own.
        const int repeat = seen[entry]++;
        const QString idText = repeat == 0 ? entry : entry + QLatin1Char('\n') + QString::number(repeat + 1);
        prompts.append(promptForSentence(entry, idForText(idText)));
    }
    return prompts;
}

const QList<AppAction>& Prompt::addToChoices()
{
    static const QList<AppAction> choices = [] {
        QList<AppAction> actions;
        for (const AppAction action : allCases<AppAction>())
            if (action != AppAction::dictate && action != AppAction::voiceCommand && action != AppAction::palette &&
                action != AppAction::screenshotToClipboard && action != AppAction::repeatLast &&
                action != AppAction::screenshotMarkup)
                actions.append(action);
        return actions;
    }();
    return choices;
}

QUuid Prompt::idForText(const QString& englishText)
{
    static const QUuid promptNamespace(QStringLiteral("cc7346ce-2e7f-46cc-bf8d-f22139284fbe"));
    return QUuid::createUuidV5(promptNamespace, englishText);
}

} // namespace quorvel
