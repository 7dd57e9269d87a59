#include "model/custom_action.h"
#include "support/sim_desktop_test.h"
#include "support/translation_table.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace quorvel::test {
namespace {

using Place = CustomAction::Place;
using Ending = CustomAction::Ending;

QJsonValue jsonValue(const char* text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().first();
}

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

TEST(CustomActionPlaceTest, eachPlaceHasItsOneKeyForm)
{
    const struct {
        Place place;
        const char* form;
    } cases[] = {
        {Place::usual(), R"({"usual":{}})"},
        {Place::app(QStringLiteral("com.openai.chat")), R"({"app":{"_0":"com.openai.chat"}})"},
        {Place::choose(), R"({"choose":{}})"},
        {Place::clipboard(), R"({"clipboard":{}})"},
        {Place::folder(), R"({"folder":{}})"},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(compact(example.place.toJson()), QByteArray(example.form));
        EXPECT_EQ(Place::fromJson(jsonValue(example.form)).value(), example.place) << example.form;
    }
    EXPECT_NE(Place::app(QStringLiteral("a")), Place::app(QStringLiteral("b")));
}

TEST(CustomActionPlaceTest, readingIgnoresUnknownKeysButNeedsExactlyOnePlace)
{
    EXPECT_EQ(Place::fromJson(jsonValue(R"({"usual":{},"later":true})")).value(), Place::usual());
    EXPECT_EQ(Place::fromJson(jsonValue(R"({"app":{"_0":"com.openai.chat","_1":2}})")).value(),
              Place::app(QStringLiteral("com.openai.chat")));

    const QString invalidCount = QStringLiteral("Invalid number of keys found, expected one.");
    const struct {
        const char* form;
        DecodingError::Kind kind;
        const char* path;
        QString description; // empty: not checked
    } broken[] = {
        {R"({"usual":{},"choose":{}})", DecodingError::Kind::typeMismatch, "place", invalidCount},
        {R"({})", DecodingError::Kind::typeMismatch, "place", invalidCount},
        {R"({"later":{}})", DecodingError::Kind::typeMismatch, "place", invalidCount},
        {R"("usual")", DecodingError::Kind::typeMismatch, "place", {}},
        {R"({"usual":true})", DecodingError::Kind::typeMismatch, "place.usual", {}},
        {R"({"app":"com.openai.chat"})", DecodingError::Kind::typeMismatch, "place.app", {}},
        {R"({"app":{}})", DecodingError::Kind::keyNotFound, "place.app._0", {}},
        {R"({"app":{"_0":7}})", DecodingError::Kind::typeMismatch, "place.app._0", {}},
    };
    for (const auto& example : broken) {
        const auto decoded = Place::fromJson(jsonValue(example.form));
        ASSERT_FALSE(decoded) << example.form;
        EXPECT_EQ(decoded.error().kind, example.kind) << example.form;
        EXPECT_EQ(decoded.error().path, QString::fromUtf8(example.path)) << example.form;
        if (!example.description.isEmpty()) {
            EXPECT_EQ(decoded.error().description, example.description) << example.form;
        }
    }
}

CustomAction workflow(AppAction capture, Place place, Ending ending = Ending::setting)
{
    return CustomAction{QUuid::createUuid(), QString(),        capture, false,       false,
                        std::nullopt,        std::move(place), ending,  std::nullopt};
}

TEST(CustomActionTest, jsonRoundTripsWithItsOptionalKeysLeftOutWhenAbsent)
{
    CustomAction full{QUuid(QStringLiteral("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d")),
                      QStringLiteral("Ask about it"),
                      AppAction::window,
                      true,
                      true,
                      QUuid(QStringLiteral("aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee")),
                      Place::app(QStringLiteral("com.openai.chat")),
                      Ending::pasteAndSend,
                      Shortcut{18, modifierMask::command | modifierMask::option}};
    const QJsonObject written = full.toJson();
    EXPECT_EQ(written.keys(),
              (QStringList{QStringLiteral("capture"), QStringLiteral("ending"), QStringLiteral("id"),
                           QStringLiteral("markUp"), QStringLiteral("name"), QStringLiteral("place"),
                           QStringLiteral("promptID"), QStringLiteral("shortcut"), QStringLiteral("voice")}));
    EXPECT_EQ(written.value(QStringLiteral("id")).toString(), QStringLiteral("0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"));
    EXPECT_EQ(written.value(QStringLiteral("promptID")).toString(),
              QStringLiteral("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE"));
    EXPECT_EQ(written.value(QStringLiteral("ending")).toString(), QStringLiteral("pasteAndSend"));
    EXPECT_EQ(compact(written.value(QStringLiteral("shortcut")).toObject()),
              QByteArray(R"({"keyCode":18,"modifiers":2304})"));
    EXPECT_EQ(CustomAction::fromJson(written).value(), full);

    CustomAction bare = full;
    bare.promptID.reset();
    bare.shortcut.reset();
    EXPECT_FALSE(bare.toJson().contains(QStringLiteral("promptID")));
    EXPECT_FALSE(bare.toJson().contains(QStringLiteral("shortcut")));
    EXPECT_EQ(CustomAction::fromJson(bare.toJson()).value(), bare);

    QJsonObject withNulls = bare.toJson();
    withNulls.insert(QStringLiteral("promptID"), QJsonValue::Null);
    withNulls.insert(QStringLiteral("shortcut"), QJsonValue::Null);
    withNulls.insert(QStringLiteral("colour"), QStringLiteral("blue"));
    EXPECT_EQ(CustomAction::fromJson(withNulls).value(), bare);
}

TEST(CustomActionTest, aWorkflowDoesNotReadWithoutARequiredKeyOrWithAnUnknownChoice)
{
    const QJsonObject good = workflow(AppAction::screenshot, Place::usual()).toJson();
    const auto changed = [&](const char* key, const QJsonValue& value) {
        QJsonObject object = good;
        if (value.isUndefined())
            object.remove(QString::fromUtf8(key));
        else
            object.insert(QString::fromUtf8(key), value);
        return object;
    };
    const struct {
        QJsonObject stored;
        DecodingError::Kind kind;
        const char* path;
    } broken[] = {
        {changed("markUp", QJsonValue::Undefined), DecodingError::Kind::keyNotFound, "markUp"},
        {changed("voice", QStringLiteral("yes")), DecodingError::Kind::typeMismatch, "voice"},
        {changed("capture", QStringLiteral("Screenshot")), DecodingError::Kind::dataCorrupted, "capture"},
        {changed("ending", QStringLiteral("send")), DecodingError::Kind::dataCorrupted, "ending"},
        {changed("place", QJsonValue::Undefined), DecodingError::Kind::keyNotFound, "place"},
        {changed("place", jsonValue(R"({"usual":{},"folder":{}})")), DecodingError::Kind::typeMismatch, "place"},
        {changed("promptID", QStringLiteral("prompt-1")), DecodingError::Kind::dataCorrupted, "promptID"},
        {changed("shortcut", jsonValue(R"({"keyCode":-1,"modifiers":0})")), DecodingError::Kind::typeMismatch,
         "shortcut"},
        {changed("name", 3), DecodingError::Kind::typeMismatch, "name"},
    };
    for (const auto& example : broken) {
        const auto decoded = CustomAction::fromJson(example.stored);
        ASSERT_FALSE(decoded) << example.path;
        EXPECT_EQ(decoded.error().kind, example.kind) << example.path;
        EXPECT_EQ(decoded.error().path, QString::fromUtf8(example.path));
    }
}

class WorkflowSummaryTest : public testing::Test {
protected:
    Prompt question{QUuid::createUuid(), QString(), QStringLiteral("  Why does this fail?\nSee the log."),
                    std::nullopt};
    Prompt named{QUuid::createUuid(), QStringLiteral("Review"), QStringLiteral("Review this code."), std::nullopt};
    Prompt blank{QUuid::createUuid(), QStringLiteral("Empty"), QStringLiteral("   "), std::nullopt};
    QList<Prompt> prompts{question, blank, named};

    static QString appName(const QString& bundleID)
    {
        return bundleID == QLatin1String("com.openai.chat") ? QStringLiteral("ChatGPT") : bundleID;
    }

    CustomAction make(AppAction capture, Place place, Ending ending, bool markUp, bool voice,
                      std::optional<QUuid> promptID) const
    {
        return CustomAction{QUuid::createUuid(), QString(), capture,     markUp, voice, promptID,
                            std::move(place),    ending,    std::nullopt};
    }
};

TEST_F(WorkflowSummaryTest, piecesFollowTheCaptureOptionsPromptPlaceAndEnding)
{
    const QUuid afterNinth = QUuid::createUuid();
    QList<Prompt> many = prompts;
    for (int i = 0; i < 8; ++i)
        many << Prompt{QUuid::createUuid(), QString(), QStringLiteral("Filler %1").arg(i), std::nullopt};
    many << Prompt{afterNinth, QString(), QStringLiteral("Tenth"), std::nullopt};

    const Place chat = Place::app(QStringLiteral("com.openai.chat"));
    const struct {
        CustomAction workflow;
        bool namesApp;
        const char* summary;
    } cases[] = {
        {make(AppAction::screenshot, Place::usual(), Ending::setting, false, false, std::nullopt), true,
         "Area of the screen"},
        {make(AppAction::screenshot, Place::usual(), Ending::pasteAndSend, true, true, question.id), true,
         "Area of the screen, marked up, with your voice, with “Why does this fail?”, sent"},
        {make(AppAction::window, chat, Ending::pasteOnly, false, false, named.id), true,
         "A window, with “Review”, to ChatGPT, not sent"},
        {make(AppAction::window, chat, Ending::pasteOnly, false, false, std::nullopt), false, "A window, not sent"},
        {make(AppAction::window, Place::app(QStringLiteral("org.example.gone")), Ending::setting, false, false,
              std::nullopt),
         true, "A window, to org.example.gone"},
        {make(AppAction::fullScreen, Place::choose(), Ending::pasteAndSend, false, false, std::nullopt), true,
         "Whole screen, to where you choose, sent"},
        {make(AppAction::screenshot, Place::clipboard(), Ending::pasteAndSend, true, true, question.id), true,
         "Area of the screen, to the clipboard"},
        {make(AppAction::screenshot, Place::folder(), Ending::pasteAndSend, true, true, question.id), true,
         "Area of the screen, marked up, with your voice, saved in a folder"},
        {make(AppAction::dictate, Place::usual(), Ending::setting, false, true, std::nullopt), true, "Dictation"},
        {make(AppAction::record, Place::usual(), Ending::setting, true, false, std::nullopt), true,
         "Recording of an area"},
        {make(AppAction::screenshot, Place::usual(), Ending::setting, false, false, blank.id), true,
         "Area of the screen"},
        {make(AppAction::screenshot, Place::usual(), Ending::setting, false, false, QUuid::createUuid()), true,
         "Area of the screen"},
    };
    for (const auto& example : cases) {
        const CustomAction::AppNamer namer =
            example.namesApp ? CustomAction::AppNamer(appName) : CustomAction::AppNamer();
        EXPECT_EQ(example.workflow.summary(prompts, namer), QString::fromUtf8(example.summary));
    }
    const CustomAction pastNinth =
        make(AppAction::screenshot, Place::usual(), Ending::setting, false, false, afterNinth);
    EXPECT_EQ(pastNinth.summary(many), QStringLiteral("Area of the screen"));
    EXPECT_EQ(pastNinth.promptText(many), std::nullopt);
}

TEST_F(WorkflowSummaryTest, promptAndMarkupTakeEffectOnlyWhereThePlaceAllows)
{
    const struct {
        AppAction capture;
        Place place;
        bool canMarkUp;
        std::optional<QString> promptText;
    } cases[] = {
        {AppAction::screenshot, Place::usual(), true, QStringLiteral("Why does this fail?\nSee the log.")},
        {AppAction::window, Place::choose(), true, QStringLiteral("Why does this fail?\nSee the log.")},
        {AppAction::fullScreen, Place::folder(), true, std::nullopt},
        {AppAction::screenshot, Place::clipboard(), false, std::nullopt},
        {AppAction::longScreenshot, Place::usual(), false, QStringLiteral("Why does this fail?\nSee the log.")},
        {AppAction::record, Place::app(QStringLiteral("com.openai.chat")), false,
         QStringLiteral("Why does this fail?\nSee the log.")},
    };
    for (const auto& example : cases) {
        const CustomAction each = make(example.capture, example.place, Ending::setting, true, false, question.id);
        EXPECT_EQ(each.canMarkUp(), example.canMarkUp) << rawValue(example.capture).toStdString();
        EXPECT_EQ(each.promptText(prompts), example.promptText) << rawValue(example.capture).toStdString();
    }
    EXPECT_EQ(make(AppAction::screenshot, Place::usual(), Ending::setting, false, false, blank.id).promptText(prompts),
              std::nullopt);
}

TEST_F(WorkflowSummaryTest, aWorkflowIsShownByItsTrimmedNameElseByItsSummaryWithTheAppNamed)
{
    CustomAction toChat = make(AppAction::selection, Place::app(QStringLiteral("com.openai.chat")), Ending::setting,
                               false, false, std::nullopt);
    toChat.name = QStringLiteral("  \n ");
    EXPECT_EQ(toChat.shownName(prompts, appName), QStringLiteral("Selected text, to ChatGPT"));
    toChat.name = QStringLiteral(" Quote it ");
    EXPECT_EQ(toChat.shownName(prompts, appName), QStringLiteral("Quote it"));
}

TEST_F(WorkflowSummaryTest, summaryPiecesAreTranslated)
{
    const ScopedTranslations polish({
        {QStringLiteral("Area of the screen"), QStringLiteral("Obszar ekranu")},
        {QStringLiteral("with your voice"), QStringLiteral("z głosem")},
        {QStringLiteral("to %@"), QStringLiteral("do %@")},
        {QStringLiteral("sent"), QStringLiteral("wysłane")},
    });
    const CustomAction toChat = make(AppAction::screenshot, Place::app(QStringLiteral("com.openai.chat")),
                                     Ending::pasteAndSend, false, true, std::nullopt);
    EXPECT_EQ(toChat.summary(prompts, appName), QStringLiteral("Obszar ekranu, z\u00A0głosem, do ChatGPT, wysłane"));
}

TEST(CustomActionTest, meaningWordsIgnoreCaseStopWordsPunctuationAndEndings)
{
    const auto words = [](const char* text) { return CustomAction::meaningWords(QString::fromUtf8(text)); };
    const QSet<QString> recordAreaSent{QStringLiteral("record"), QStringLiteral("area"), QStringLiteral("sent")};
    EXPECT_EQ(words("Recording, an AREA—sent!"), recordAreaSent);
    EXPECT_EQ(words("recording/an/area/sent/sent"), recordAreaSent);
    EXPECT_EQ(words("ring"), QSet<QString>{QStringLiteral("ring")});
    EXPECT_EQ(words("Thing sing string"),
              (QSet<QString>{QStringLiteral("thing"), QStringLiteral("sing"), QStringLiteral("str")}));
    EXPECT_EQ(words("the a of its your 2 3"), QSet<QString>());
    EXPECT_EQ(words("Zdjęcie2okna"), (QSet<QString>{QStringLiteral("zdjęcie"), QStringLiteral("okna")}));
    EXPECT_EQ(words("cafe\u0301s"), QSet<QString>{QStringLiteral("cafe\u0301s")})
        << "a combining mark is part of a word";
    EXPECT_EQ(words("Ke\u0301ing"), QSet<QString>{QStringLiteral("ke\u0301ing")})
        << "five characters keep their ending";
}

TEST(CustomActionTest, capturesAndEndingsOnOffer)
{
    EXPECT_EQ(CustomAction::captureChoices(),
              (QList<AppAction>{AppAction::screenshot, AppAction::window, AppAction::fullScreen,
                                AppAction::longScreenshot, AppAction::textFromArea, AppAction::record,
                                AppAction::selection, AppAction::selectionWithLink, AppAction::page,
                                AppAction::clipboard, AppAction::file, AppAction::dictate}));
    QStringList endings;
    for (const Ending ending : allCases<Ending>())
        endings << rawValue(ending) + QLatin1Char('=') + title(ending);
    EXPECT_EQ(endings,
              (QStringList{QStringLiteral("setting=As in General settings"), QStringLiteral("pasteOnly=Paste only"),
                           QStringLiteral("pasteAndSend=Paste and send")}));
}

TEST(StarterWorkflowsTest, theReadyMadeListFollowsTheInstalledAppsAndWhetherTheMachineRecords)
{
    const QList<Prompt> prompts = Prompt::builtIns();
    const QString claude = QStringLiteral("com.anthropic.claude");
    const QString chatGPT = QStringLiteral("com.openai.chat");
    for (const auto& claudeID : {std::optional<QString>(), std::optional<QString>(claude)}) {
        for (const auto& chatGPTID : {std::optional<QString>(), std::optional<QString>(chatGPT)}) {
            for (const bool records : {false, true}) {
                const QList<CustomAction> made = CustomAction::starterWorkflows(prompts, claudeID, chatGPTID, records);
                const std::string row =
                    QStringLiteral("claude %1, chatgpt %2, %3")
                        .arg(claudeID.value_or(QStringLiteral("none")), chatGPTID.value_or(QStringLiteral("none")))
                        .arg(records ? QStringLiteral("records") : QStringLiteral("cannot record"))
                        .toStdString();

                QList<CustomAction> expected{
                    {{},
                     claudeID ? QStringLiteral("Area and your voice, to Claude")
                              : QStringLiteral("Area and your voice, sent"),
                     AppAction::screenshot,
                     false,
                     true,
                     std::nullopt,
                     claudeID ? Place::app(*claudeID) : Place::usual(),
                     Ending::pasteAndSend,
                     std::nullopt},
                    {{},
                     QStringLiteral("A window, with a question"),
                     AppAction::window,
                     false,
                     false,
                     prompts[0].id,
                     Place::usual(),
                     Ending::setting,
                     std::nullopt},
                };
                if (records)
                    expected << CustomAction{{},
                                             QStringLiteral("Record an area"),
                                             AppAction::record,
                                             false,
                                             false,
                                             std::nullopt,
                                             Place::usual(),
                                             Ending::setting,
                                             std::nullopt};
                expected << CustomAction{{},
                                         chatGPTID ? QStringLiteral("Selected text with its link, to ChatGPT")
                                                   : QStringLiteral("Selected text with its link"),
                                         AppAction::selectionWithLink,
                                         false,
                                         false,
                                         std::nullopt,
                                         chatGPTID ? Place::app(*chatGPTID) : Place::usual(),
                                         Ending::setting,
                                         std::nullopt};

                ASSERT_EQ(made.size(), expected.size()) << row;
                QSet<QUuid> ids;
                for (qsizetype i = 0; i < made.size(); ++i) {
                    EXPECT_FALSE(made[i].id.isNull()) << row;
                    ids.insert(made[i].id);
                    CustomAction withoutId = made[i];
                    withoutId.id = QUuid();
                    EXPECT_EQ(withoutId, expected[i]) << row << ", workflow " << i + 1;
                }
                EXPECT_EQ(ids.size(), made.size()) << row;
            }
        }
    }
}

TEST(StarterWorkflowsTest, theQuestionPromptIsTheUsableOneWithTheTranslatedSentence)
{
    const auto questionOf = [](const QList<Prompt>& prompts) {
        return CustomAction::starterWorkflows(prompts, std::nullopt, std::nullopt, true)[1].promptID;
    };
    const Prompt padded{QUuid::createUuid(), QStringLiteral("Mine"), QStringLiteral(" What's wrong here?\n"),
                        std::nullopt};
    EXPECT_EQ(questionOf({padded}), padded.id);
    EXPECT_EQ(questionOf({}), std::nullopt);
    EXPECT_EQ(questionOf({Prompt{QUuid::createUuid(), QString(), QStringLiteral("What is wrong here?"), std::nullopt}}),
              std::nullopt);

    const ScopedTranslations polish({{QStringLiteral("What's wrong here?"), QStringLiteral("Co tu jest nie tak?")},
                                     {QStringLiteral("Record an area"), QStringLiteral("Nagraj obszar")}});
    const QList<Prompt> translated = Prompt::builtIns();
    EXPECT_EQ(questionOf(translated), translated[0].id);
    EXPECT_EQ(questionOf({padded}), std::nullopt) << "the English sentence is not the question in Polish";
    EXPECT_EQ(CustomAction::starterWorkflows(translated, std::nullopt, std::nullopt, true)[2].name,
              QStringLiteral("Nagraj obszar"));
}

class InstalledAgentsTest : public SimDesktopTest { };

TEST_F(InstalledAgentsTest, theClaudeAndChatGPTAppsAreFoundAmongTheInstalledOnes)
{
    const QString claudeDesktop = QStringLiteral("com.anthropic.claudefordesktop");
    const QString claude = QStringLiteral("com.anthropic.claude");
    const QString chat = QStringLiteral("com.openai.chat");
    const struct {
        QStringList installed;
        std::optional<QString> claude;
        std::optional<QString> chatGPT;
    } cases[] = {
        {{}, std::nullopt, std::nullopt},
        {{claude}, claude, std::nullopt},
        {{claude, claudeDesktop}, claudeDesktop, std::nullopt},
        {{claudeDesktop, chat}, claudeDesktop, chat},
        {{chat}, std::nullopt, chat},
    };
    sim::SimWorkspace& apps = desktop.apps();
    for (const auto& example : cases) {
        for (const QString& each : {claudeDesktop, claude, chat})
            apps.uninstall(each);
        for (const QString& each : example.installed)
            apps.install(each, each.section(QLatin1Char('.'), -1));
        const std::string row = example.installed.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(CustomAction::installedClaudeID(apps), example.claude) << row;
        EXPECT_EQ(CustomAction::installedChatGPTID(apps), example.chatGPT) << row;
    }
}

} // namespace
} // namespace quorvel::test
