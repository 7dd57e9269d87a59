#include "model/prompt.h"
#include "model/custom_action.h"
#include "model/settings/stored_record_list.h"
#include "support/translation_table.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QTemporaryDir>

namespace quorvel::test {
namespace {

QJsonValue json(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

Prompt prompt(const QString& text, std::optional<AppAction> addTo = std::nullopt, const QString& name = {})
{
    return Prompt{QUuid::createUuid(), name, text, addTo};
}

TEST(PromptTest, jsonRoundTripsWithAnUpperCaseIdAndAddToOnlyWhenPresent)
{
    const Prompt picked{QUuid(QStringLiteral("6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b")), QString(),
                        QStringLiteral("Two\nlines"), std::nullopt};
    const QJsonObject written = picked.toJson();
    EXPECT_EQ(written.value(QStringLiteral("id")).toString(), QStringLiteral("6F1C2A3B-4D5E-4F60-8A9B-0C1D2E3F4A5B"));
    EXPECT_EQ(written.value(QStringLiteral("name")), QJsonValue(QString()));
    EXPECT_FALSE(written.contains(QStringLiteral("addTo")));
    EXPECT_EQ(Prompt::fromJson(written).value(), picked);

    Prompt added = picked;
    added.addTo = AppAction::selectionWithLink;
    EXPECT_EQ(added.toJson().value(QStringLiteral("addTo")).toString(), QStringLiteral("selectionWithLink"));
    EXPECT_EQ(Prompt::fromJson(added.toJson()).value(), added);
}

TEST(PromptTest, readingTakesAnAbsentOrNullAddToAsPickedOnlyAndRefusesAnUnknownAction)
{
    const char* id = R"("id":"6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b")";
    const auto read = [&](const char* members) {
        return Prompt::fromJson(json(QByteArray("{") + id + "," + members + "}"));
    };
    EXPECT_EQ(read(R"("name":"","text":"Why?","colour":"red")")->addTo, std::nullopt);
    EXPECT_EQ(read(R"("name":"","text":"Why?","addTo":null)")->addTo, std::nullopt);
    EXPECT_EQ(read(R"("name":"","text":"Why?","addTo":"page")")->addTo, AppAction::page);

    const struct {
        const char* members;
        DecodingError::Kind kind;
        const char* path;
    } broken[] = {
        {R"("name":"","text":"Why?","addTo":"Screenshot")", DecodingError::Kind::dataCorrupted, "addTo"},
        {R"("name":"","text":"Why?","addTo":3)", DecodingError::Kind::typeMismatch, "addTo"},
        {R"("text":"Why?")", DecodingError::Kind::keyNotFound, "name"},
        {R"("name":"","text":null)", DecodingError::Kind::valueNotFound, "text"},
    };
    for (const auto& example : broken) {
        const auto decoded = read(example.members);
        ASSERT_FALSE(decoded) << example.members;
        EXPECT_EQ(decoded.error().kind, example.kind) << example.members;
        EXPECT_EQ(decoded.error().path, QString::fromUtf8(example.path)) << example.members;
    }
    for (const char* badId : {R"({"id":"{6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b}","name":"","text":""})",
                              R"({"id":"not a uuid","name":"","text":""})", R"({"id":7,"name":"","text":""})"})
        EXPECT_FALSE(Prompt::fromJson(json(badId))) << badId;
}

TEST(PromptTest, titleIsTheTrimmedNameElseTheFirstLineOfTheText)
{
    const struct {
        const char* name;
        const char* text;
        const char* title;
    } cases[] = {
        {"  Review ", "Look at this", "Review"},
        {" \n ", "\n  First line\r\nSecond line", "First line"},
        {"", "One\u2028Two", "One"},
        {"", "", ""},
        {"", "   ", ""},
    };
    for (const auto& example : cases) {
        const Prompt titled{QUuid(), QString::fromUtf8(example.name), QString::fromUtf8(example.text), std::nullopt};
        EXPECT_EQ(titled.title(), QString::fromUtf8(example.title)) << example.text;
    }
}

TEST(PromptTest, onlyTheFirstNineNonBlankPromptsCount)
{
    QList<Prompt> prompts{prompt(QStringLiteral("  ")), prompt(QString(), AppAction::screenshot)};
    for (int i = 1; i <= 9; ++i)
        prompts << prompt(QStringLiteral("Prompt %1").arg(i));
    prompts << prompt(QStringLiteral("Tenth"), AppAction::window) << prompt(QStringLiteral("Eleventh"));

    const QList<Prompt> usable = Prompt::usable(prompts);
    ASSERT_EQ(usable.size(), 9);
    EXPECT_EQ(usable.first().text, QStringLiteral("Prompt 1"));
    EXPECT_EQ(usable.last().text, QStringLiteral("Prompt 9"));
    EXPECT_EQ(Prompt::textAddedTo(AppAction::window, prompts), std::nullopt) << "the tenth does not count";
    EXPECT_EQ(Prompt::textAddedTo(AppAction::screenshot, prompts), std::nullopt) << "a blank one does not count";
}

TEST(PromptTest, theEarliestUsablePromptAddedToAnActionGivesItsTrimmedText)
{
    const QList<Prompt> prompts{
        prompt(QStringLiteral("Picked only")),
        prompt(QStringLiteral("  What is this?\n"), AppAction::screenshot),
        prompt(QStringLiteral("Later"), AppAction::screenshot),
        prompt(QStringLiteral("Summarise the page."), AppAction::page),
    };
    EXPECT_EQ(Prompt::textAddedTo(AppAction::screenshot, prompts), QStringLiteral("What is this?"));
    EXPECT_EQ(Prompt::textAddedTo(AppAction::page, prompts), QStringLiteral("Summarise the page."));
    EXPECT_EQ(Prompt::textAddedTo(AppAction::record, prompts), std::nullopt);
}

TEST(PromptTest, builtInPromptsAreTranslatedAndKeepTheirIdsInEveryLanguage)
{
    const QList<Prompt> english = Prompt::builtIns();
    QStringList texts;
    for (const Prompt& builtIn : english) {
        texts << builtIn.text;
        EXPECT_TRUE(builtIn.name.isEmpty());
        EXPECT_EQ(builtIn.addTo, std::nullopt);
    }
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("What's wrong here?"), QStringLiteral("Explain this simply."),
                           QStringLiteral("How do I fix this?"), QStringLiteral("What would you change?")}));

    const ScopedTranslations polish(
        {{QStringLiteral("How do I fix this?"), QStringLiteral("Jak to naprawić i z czym?")}});
    const QList<Prompt> translated = Prompt::builtIns();
    EXPECT_EQ(translated[2].text, QStringLiteral("Jak to naprawić i\u00A0z\u00A0czym?"));
    for (qsizetype i = 0; i < english.size(); ++i)
        EXPECT_EQ(translated[i].id, english[i].id);
}

// The fault this guards against: built-in prompts that are never saved got new ids in
// every process, so a workflow that named one lost its prompt after a relaunch.
TEST(PromptTest, aBuiltInPromptHasTheSameIdInTwoFreshStores)
{
    const auto promptsOfAFreshStore = [] {
        QTemporaryDir folder;
        Defaults store(folder.filePath(QStringLiteral("app.json")));
        EXPECT_FALSE(StoredRecordList<Prompt>(store, QStringLiteral("prompts")).read().found);
        EXPECT_FALSE(store.list(QStringLiteral("questions")));
        return Prompt::fromOldQuestions(std::nullopt);
    };
    const QList<Prompt> firstRun = promptsOfAFreshStore();
    const QList<Prompt> relaunch = promptsOfAFreshStore();
    ASSERT_EQ(firstRun.size(), 4);
    EXPECT_EQ(firstRun, relaunch);
    // Fixed for good: stored workflows name it.
    EXPECT_EQ(uuidText(firstRun[0].id), QStringLiteral("0CB562C3-1519-53A1-9BCD-41945A8EDD5E"));

    const CustomAction withAQuestion = CustomAction::starterWorkflows(firstRun, std::nullopt, std::nullopt, true)[1];
    EXPECT_EQ(withAQuestion.promptText(relaunch), QStringLiteral("What's wrong here?"));
}

TEST(PromptTest, oldQuestionsMigrate)
{
    const auto texts = [](const QList<Prompt>& prompts) {
        QStringList list;
        for (const Prompt& each : prompts) {
            EXPECT_TRUE(each.name.isEmpty());
            EXPECT_EQ(each.addTo, std::nullopt);
            list << each.text;
        }
        return list;
    };
    EXPECT_EQ(Prompt::fromOldQuestions(std::nullopt), Prompt::builtIns());
    EXPECT_TRUE(Prompt::fromOldQuestions(QStringList()).isEmpty());
    EXPECT_TRUE(Prompt::fromOldQuestions(QStringList{QString(), QStringLiteral("  \n")}).isEmpty());
    EXPECT_EQ(texts(Prompt::fromOldQuestions(QStringList{QStringLiteral(" Why is it slow?\n"), QStringLiteral(" "),
                                                         QStringLiteral("Check the maths")})),
              (QStringList{QStringLiteral("Why is it slow?"), QStringLiteral("Check the maths")}));

    const ScopedTranslations polish({{QStringLiteral("Check the maths"), QStringLiteral("Sprawdź w obliczeniach")}});
    EXPECT_EQ(texts(Prompt::fromOldQuestions(QStringList{QStringLiteral("Check the maths")})),
              QStringList{QStringLiteral("Sprawdź w\u00A0obliczeniach")});
}

TEST(PromptTest, migratedPromptsKeepTheirIdsAcrossRunsAndRepeatsGetTheirOwn)
{
    const QStringList questions{QStringLiteral("Why?"), QStringLiteral("What's wrong here?"), QStringLiteral(" Why? ")};
    const QList<Prompt> firstRun = Prompt::fromOldQuestions(questions);
    ASSERT_EQ(firstRun.size(), 3);
    EXPECT_EQ(firstRun, Prompt::fromOldQuestions(questions));
    EXPECT_NE(firstRun[0].id, firstRun[2].id);
    EXPECT_EQ(firstRun[1].id, Prompt::builtIns()[0].id) << "the same sentence is the same prompt";
}

TEST(PromptTest, promptsCanBeAddedToElevenActions)
{
    EXPECT_EQ(Prompt::addToChoices(),
              (QList<AppAction>{AppAction::screenshot, AppAction::record, AppAction::file, AppAction::selection,
                                AppAction::page, AppAction::window, AppAction::fullScreen, AppAction::clipboard,
                                AppAction::textFromArea, AppAction::selectionWithLink, AppAction::longScreenshot}));
}

} // namespace
} // namespace quorvel::test
