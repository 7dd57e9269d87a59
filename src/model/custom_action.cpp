#include "model/custom_action.h"

#include "model/file_names.h"
#include "model/settings/choice_text.h"
#include "platform/workspace.h"

#include <QRegularExpression>

namespace quorvel {

namespace {

using Place = CustomAction::Place;

struct PlaceKey {
    Place::Kind kind;
    const char* key;
};

constexpr PlaceKey placeKeys[] = {
    {Place::Kind::usual, "usual"},         {Place::Kind::app, "app"},       {Place::Kind::choose, "choose"},
    {Place::Kind::clipboard, "clipboard"}, {Place::Kind::folder, "folder"},
};

const QString appValueKey = QStringLiteral("_0");

bool takesNoPrompt(const Place& place)
{
    return place.kind() == Place::Kind::clipboard || place.kind() == Place::Kind::folder;
}

CustomAction starter(const char* englishName, AppAction capture, bool voice, std::optional<QUuid> promptID, Place place,
                     CustomAction::Ending ending)
{
    return CustomAction{QUuid::createUuid(),
                        localizedText(QString::fromUtf8(englishName)),
                        capture,
                        false,
                        voice,
                        promptID,
                        std::move(place),
                        ending,
                        std::nullopt};
}

std::optional<QString> firstInstalled(const Workspace& workspace, std::initializer_list<const char*> bundleIDs)
{
    for (const char* bundleID : bundleIDs)
        if (workspace.applicationPath(QString::fromLatin1(bundleID)))
            return QString::fromLatin1(bundleID);
    return std::nullopt;
}

} // namespace

QJsonObject Place::toJson() const
{
    QJsonObject value;
    if (placeKind == Kind::app)
        value.insert(appValueKey, appBundleID);
    for (const auto& [kind, key] : placeKeys)
        if (kind == placeKind)
            return {{QString::fromLatin1(key), value}};
    Q_UNREACHABLE();
}

Decoded<Place> Place::fromJson(const QJsonValue& json)
{
    const QString path = QStringLiteral("place");
    JsonObjectReader reader(json, path);
    const PlaceKey* found = nullptr;
    int keysFound = 0;
    for (const PlaceKey& candidate : placeKeys) {
        if (reader.object().contains(QString::fromLatin1(candidate.key))) {
            found = &candidate;
            ++keysFound;
        }
    }
    if (!reader.error() && keysFound != 1)
        reader.fail(DecodingError::Kind::typeMismatch, {},
                    QStringLiteral("Invalid number of keys found, expected one."));
    if (reader.error())
        return *reader.error();

    const QString key = QString::fromLatin1(found->key);
    JsonObjectReader value(reader.object().value(key), path + QLatin1Char('.') + key);
    const QString bundleID = found->kind == Kind::app ? value.string(appValueKey) : QString();
    if (value.error())
        return *value.error();
    return Place(found->kind, bundleID);
}

std::optional<QString> CustomAction::promptText(const QList<Prompt>& prompts) const
{
    if (takesNoPrompt(place) || !promptID)
        return std::nullopt;
    for (const Prompt& prompt : Prompt::usable(prompts))
        if (prompt.id == *promptID)
            return prompt.text.trimmed();
    return std::nullopt;
}

bool CustomAction::canMarkUp() const
{
    const bool stillPicture =
        capture == AppAction::screenshot || capture == AppAction::window || capture == AppAction::fullScreen;
    return stillPicture && place.kind() != Place::Kind::clipboard;
}

QString CustomAction::summary(const QList<Prompt>& prompts, const AppNamer& appName) const
{
    QStringList pieces{shortLabel(capture)};
    if (markUp && canMarkUp())
        pieces << localizedText(QStringLiteral("marked up"));
    if (voice && capture != AppAction::dictate && place.kind() != Place::Kind::clipboard)
        pieces << localizedText(QStringLiteral("with your voice"));
    if (promptID && !takesNoPrompt(place)) {
        for (const Prompt& prompt : Prompt::usable(prompts)) {
            if (prompt.id == *promptID) {
                pieces << localizedFormat(QStringLiteral("with “%@”"), {prompt.title()});
                break;
            }
        }
    }
    switch (place.kind()) {
    case Place::Kind::usual:
        break;
    case Place::Kind::app:
        if (appName)
            pieces << localizedFormat(QStringLiteral("to %@"), {appName(place.bundleID())});
        break;
    case Place::Kind::choose:
        pieces << localizedText(QStringLiteral("to where you choose"));
        break;
    case Place::Kind::clipboard:
        pieces << localizedText(QStringLiteral("to the clipboard"));
        return pieces.join(QStringLiteral(", "));
    case Place::Kind::folder:
        pieces << localizedText(QStringLiteral("saved in a folder"));
        return pieces.join(QStringLiteral(", "));
    }
    if (ending == Ending::pasteOnly)
        pieces << localizedText(QStringLiteral("not sent"));
    else if (ending == Ending::pasteAndSend)
        pieces << localizedText(QStringLiteral("sent"));
    return pieces.join(QStringLiteral(", "));
}

QString CustomAction::shownName(const QList<Prompt>& prompts, const AppNamer& appName) const
{
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? summary(prompts, appName) : trimmed;
}

QJsonObject CustomAction::toJson() const
{
    QJsonObject json{
        {QStringLiteral("id"), uuidText(id)},
        {QStringLiteral("name"), name},
        {QStringLiteral("capture"), rawValue(capture)},
        {QStringLiteral("markUp"), markUp},
        {QStringLiteral("voice"), voice},
        {QStringLiteral("place"), place.toJson()},
        {QStringLiteral("ending"), rawValue(ending)},
    };
    if (promptID)
        json.insert(QStringLiteral("promptID"), uuidText(*promptID));
    if (shortcut)
        json.insert(QStringLiteral("shortcut"), shortcut->toJson());
    return json;
}

Decoded<CustomAction> CustomAction::fromJson(const QJsonValue& json)
{
    JsonObjectReader reader(json);
    CustomAction workflow;
    workflow.id = reader.uuid(QStringLiteral("id"));
    workflow.name = reader.string(QStringLiteral("name"));
    workflow.capture = reader.rawValue<AppAction>(QStringLiteral("capture"));
    workflow.markUp = reader.boolean(QStringLiteral("markUp"));
    workflow.voice = reader.boolean(QStringLiteral("voice"));
    workflow.promptID = reader.optionalUuid(QStringLiteral("promptID"));
    const QJsonValue place = reader.required(QStringLiteral("place"));
    workflow.ending = reader.rawValue<Ending>(QStringLiteral("ending"));
    if (!reader.error() && !reader.isAbsent(QStringLiteral("shortcut"))) {
        workflow.shortcut = Shortcut::fromJson(reader.object().value(QStringLiteral("shortcut")));
        if (!workflow.shortcut)
            reader.fail(DecodingError::Kind::typeMismatch, QStringLiteral("shortcut"),
                        QStringLiteral("Expected an object with an unsigned 32-bit keyCode and modifiers."));
    }
    if (reader.error())
        return *reader.error();
    const auto decodedPlace = Place::fromJson(place);
    if (!decodedPlace)
        return decodedPlace.error();
    workflow.place = *decodedPlace;
    return workflow;
}

QSet<QString> CustomAction::meaningWords(const QString& text)
{
    static const QRegularExpression notALetter(QStringLiteral("[^\\p{L}\\p{M}]+"));
    static const QSet<QString> stopWords{QStringLiteral("a"),   QStringLiteral("an"),   QStringLiteral("the"),
                                         QStringLiteral("its"), QStringLiteral("your"), QStringLiteral("of")};
    QSet<QString> words;
    for (QString word : text.toLower().split(notALetter, Qt::SkipEmptyParts)) {
        if (stopWords.contains(word))
            continue;
        if (word.endsWith(QLatin1String("ing")) && characterCount(word) >= 6)
            word.chop(3);
        words.insert(word);
    }
    return words;
}

const QList<AppAction>& CustomAction::captureChoices()
{
    static const QList<AppAction> choices{
        AppAction::screenshot,   AppAction::window,    AppAction::fullScreen, AppAction::longScreenshot,
        AppAction::textFromArea, AppAction::record,    AppAction::selection,  AppAction::selectionWithLink,
        AppAction::page,         AppAction::clipboard, AppAction::file,       AppAction::dictate,
    };
    return choices;
}

std::optional<QString> CustomAction::installedClaudeID(const Workspace& workspace)
{
    return firstInstalled(workspace, {"com.anthropic.claudefordesktop", "com.anthropic.claude"});
}

std::optional<QString> CustomAction::installedChatGPTID(const Workspace& workspace)
{
    return firstInstalled(workspace, {"com.openai.chat"});
}

QList<CustomAction> CustomAction::starterWorkflows(const QList<Prompt>& prompts, const std::optional<QString>& claudeID,
                                                   const std::optional<QString>& chatGPTID, bool canRecord)
{
    const QString question = localizedText(QStringLiteral("What's wrong here?"));
    std::optional<QUuid> questionID;
    for (const Prompt& prompt : Prompt::usable(prompts)) {
        if (prompt.text.trimmed() == question) {
            questionID = prompt.id;
            break;
        }
    }
    const auto appOrUsual = [](const std::optional<QString>& bundleID) {
        return bundleID ? Place::app(*bundleID) : Place::usual();
    };

    // A workflow offered "to" an application that is not here sends to the usual place,
    // and its name says so instead of naming the missing application.
    QList<CustomAction> workflows{
        starter(claudeID ? "Area and your voice, to Claude" : "Area and your voice, sent", AppAction::screenshot, true,
                std::nullopt, appOrUsual(claudeID), Ending::pasteAndSend),
        starter("A window, with a question", AppAction::window, false, questionID, Place::usual(), Ending::setting),
    };
    if (canRecord)
        workflows << starter("Record an area", AppAction::record, false, std::nullopt, Place::usual(), Ending::setting);
    workflows << starter(chatGPTID ? "Selected text with its link, to ChatGPT" : "Selected text with its link",
                         AppAction::selectionWithLink, false, std::nullopt, appOrUsual(chatGPTID), Ending::setting);
    return workflows;
}

QString title(CustomAction::Ending ending)
{
    static const char* const titles[] = {"As in General settings", "Paste only", "Paste and send"};
    return localizedCaseText(ending, titles);
}

} // namespace quorvel
