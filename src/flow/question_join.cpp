#include "flow/question_join.h"

#include "model/localized_text.h"

namespace quorvel {

namespace {

const QString blankLine = QStringLiteral("\n\n");

// The capture as the follow-up's hint names it.
QString kindWord(const Payload& payload)
{
    const Payload::Value& value = payload.value();
    if (std::holds_alternative<Payload::Image>(value))
        return QStringLiteral("the screenshot");
    if (std::holds_alternative<Payload::Video>(value))
        return QStringLiteral("the recording");
    if (std::holds_alternative<Payload::Text>(value))
        return QStringLiteral("the text");
    if (std::holds_alternative<Payload::Link>(value))
        return QStringLiteral("the page");
    return QStringLiteral("the file");
}

} // namespace

std::optional<QString> joinTexts(const QList<std::optional<QString>>& texts)
{
    QStringList present;
    for (const std::optional<QString>& text : texts)
        if (text && !text->isEmpty())
            present.append(*text);
    if (present.isEmpty())
        return std::nullopt;
    return present.join(blankLine);
}

QString pageText(const Payload::Link& link)
{
    return link.title.isEmpty() ? link.url : link.title + QLatin1Char('\n') + link.url;
}

JoinedQuestion joinQuestion(const QString& question, const Payload& payload)
{
    if (const auto* text = std::get_if<Payload::Text>(&payload.value()))
        return {Payload::Text{text->text + blankLine + question}, {}};
    if (const auto* link = std::get_if<Payload::Link>(&payload.value()))
        return {Payload::Text{pageText(*link) + blankLine + question}, {}};
    return {payload, {Payload::Text{question}}};
}

bool returnFollowsPaste(const std::optional<bool>& sendOverride, AfterPaste afterPaste, bool sendFlipped)
{
    if (sendOverride)
        return *sendOverride;
    switch (afterPaste) {
    case AfterPaste::pasteOnly:
        return false;
    case AfterPaste::pasteAndSend:
        return !sendFlipped;
    case AfterPaste::choose:
        return sendFlipped;
    }
    return false;
}

FollowUpTexts followUpTexts(const Payload& payload, bool returnFollows, bool toFolder)
{
    QString hint;
    if (toFolder)
        hint = localizedText(QStringLiteral("Your words are saved as a text file next to it. Nothing is pasted."));
    else if (returnFollows)
        hint = localizedFormat(QStringLiteral("It goes in with %@, and the message goes when you're done."),
                               {kindWord(payload)});
    else
        hint = localizedFormat(QStringLiteral("It goes in with %@. Nothing is sent until you press Enter."),
                               {kindWord(payload)});
    return {localizedText(QStringLiteral("Now say something about it")), hint, localizedText(QStringLiteral("Done"))};
}

} // namespace quorvel
