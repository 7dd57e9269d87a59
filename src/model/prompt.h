#pragma once

#include "model/app_action.h"
#include "model/settings/record_decoding.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace quorvel {

// A saved line of text that goes in beneath a capture, picked for one send or added to
// every send of the action named in `addTo`.
struct Prompt {
    QUuid id; // workflows refer to a prompt by it
    QString name; // may be empty
    QString text; // may hold several lines
    std::optional<AppAction> addTo;

    // The trimmed name, else the first line of the trimmed text.
    QString title() const;

    // {"id": "UPPER-CASE-UUID", "name": …, "text": …, "addTo": "screenshot"}; "addTo" only
    // when present. On reading "addTo" may be missing or null; other keys are ignored.
    QJsonObject toJson() const;
    static Decoded<Prompt> fromJson(const QJsonValue& json);

    // The prompts that count: those with a non-blank text, and of those the first nine.
    static QList<Prompt> usable(const QList<Prompt>& prompts);
    // The trimmed text of the first usable prompt added to `action`.
    static std::optional<QString> textAddedTo(AppAction action, const QList<Prompt>& prompts);

    // The four prompts a new user starts with.
    static QList<Prompt> builtIns();
    // The prompts made from the list kept under the old key "questions"; the built-in
    // prompts when there is no such list.
    static QList<Prompt> fromOldQuestions(const std::optional<QStringList>& questions);
    // The actions a prompt can be added to every time.
    static const QList<AppAction>& addToChoices();

    // The id of a prompt made from an English sentence: the same in every process, so
    // that a workflow keeps a built-in or migrated prompt that was never saved.
    static QUuid idForText(const QString& englishText);

    bool operator==(const Prompt&) const = default;
};

} // namespace quorvel
