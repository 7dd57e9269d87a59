#include "model/settings/preferences.h"
#include "support/sim_desktop_test.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace quorvel {
namespace {

template <typename Record> QByteArray jsonList(const QList<Record>& records, const QList<QJsonObject>& extra = {})
{
    QJsonArray array;
    for (const Record& record : records)
        array.append(record.toJson());
    for (const QJsonObject& object : extra)
        array.append(object);
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

const Prompt askWhy{QUuid::createUuid(), QStringLiteral("Why"), QStringLiteral("Why is this slow?"),
                    AppAction::screenshot};
const QJsonObject promptWithUnknownAction{
    {QStringLiteral("id"), QStringLiteral("6F1C2A3B-4D5E-4F60-8A9B-0C1D2E3F4A5B")},
    {QStringLiteral("name"), QString()},
    {QStringLiteral("text"), QStringLiteral("Hm?")},
    {QStringLiteral("addTo"), QStringLiteral("teleport")}};

struct Reading {
    const char* property;
    QVariant expected;
};

struct StoredReading {
    const char* key;
    QVariant stored;
    QVariant expected; // of the property named like the key
};

class PreferencesTest : public test::SimDesktopTest {
protected:
    Defaults& store() { return desktop.defaults(); }
    void seed(const QString& key, const QVariant& value) { ASSERT_TRUE(store().set(key, value)); }
    std::unique_ptr<Preferences> load() { return std::make_unique<Preferences>(store(), desktop.appearance()); }
};

TEST_F(PreferencesTest, anEmptyStoreGivesEveryDefaultAndWritesNothing)
{
    const auto preferences = load();
    const Reading defaults[] = {
        {"recordingSound", QVariant::fromValue(RecordingSound::off)},
        {"includeTerminals", false},
        {"extraAppIDs", QStringList()},
        {"customAgentIDs", QStringList()},
        {"disabledAgentIDs", QStringList()},
        {"enabledAgentIDs", QStringList()},
        {"pinnedTargetID", QVariant::fromValue(OptionalText())},
        {"clipboardOnly", false},
        {"speechLocaleID", QVariant::fromValue(OptionalText())},
        {"maxRecordingMinutes", 10},
        {"theme", QVariant::fromValue(Theme::light)},
        {"accent", QVariant::fromValue(AccentChoice::ruby)},
        {"askInOtherAgent", true},
        {"askWhereToSend", false},
        {"afterPaste", QVariant::fromValue(AfterPaste::pasteOnly)},
        {"panelCorner", QVariant::fromValue(PanelCorner::bottomRight)},
        {"imageQuality", QVariant::fromValue(ImageQuality::full)},
        {"videoQuality", QVariant::fromValue(VideoQuality::balanced)},
        {"menuBarStyle", QVariant::fromValue(MenuBarStyle::mark)},
        {"playSounds", true},
        {"dimScreen", true},
        {"appIcon", QVariant::fromValue(AppIcon::classic)},
        {"showInDock", false},
        {"keepHistory", true},
        {"allowLinks", true},
        {"prompts", QVariant::fromValue(Prompt::builtIns())},
        {"customActions", QVariant::fromValue(QList<CustomAction>())},
        {"hidePrivateDetails", false},
        {"mouseButton", 0},
        {"holdToDictateKey", 54},
        {"holdToDictateDelay", 0.3},
        {"dictationKeyToggles", false},
        {"shareUsage", true},
        {"features",
         QVariant::fromValue(FeatureSet{Feature::screenshots, Feature::recordings, Feature::text, Feature::pages,
                                        Feature::files, Feature::voice})},
        {"previewFlags",
         QVariant::fromValue(BoolDictionary{{QStringLiteral("video"), true}, {QStringLiteral("file"), true}})},
        {"usualPlace", QVariant::fromValue(UsualPlace::lastAI)},
        {"routes", QVariant::fromValue(QList<Route>())},
    };
    for (const auto& [property, expected] : defaults)
        EXPECT_EQ(preferences->property(property), expected) << property;
        // The default each setting declares is the one its reading falls back to.
#define EXPECT_DECLARED_DEFAULT(Type, name, Name, ...)                                                                 \
    EXPECT_TRUE(preferences->name() == Preferences::default##Name()) << #name;
    QUORVEL_PREFERENCES(EXPECT_DECLARED_DEFAULT)
#undef EXPECT_DECLARED_DEFAULT
    EXPECT_TRUE(preferences->isAtDefaults());
    EXPECT_TRUE(store().keys().isEmpty());
}

TEST_F(PreferencesTest, storedValuesAndTheirFallbacks)
{
    const StoredReading cases[] = {
        {"allowLinks", false, false},
        {"allowLinks", QStringLiteral("no"), false}, // holds a value: read as a Boolean
        {"shareUsage", false, false},
        {"askInOtherAgent", false, false},
        {"askInOtherAgent", QStringLiteral("no"), true}, // not a Boolean: on
        {"askInOtherAgent", 0, true},
        {"playSounds", false, false},
        {"keepHistory", false, false},
        {"clipboardOnly", 1, false}, // another type reads as off
        {"holdToDictateKey", 0, 0},
        {"holdToDictateKey", QStringLiteral("54"), 0},
        {"holdToDictateDelay", 0.0, 0.0},
        {"holdToDictateDelay", 1, 1.0},
        {"maxRecordingMinutes", 3, 3},
        {"mouseButton", 4, 4},
        {"mouseButton", QStringLiteral("4"), 0},
        {"extraAppIDs", QStringList{QStringLiteral("a.b")}, QStringList{QStringLiteral("a.b")}},
        {"extraAppIDs", QVariantList{QStringLiteral("a.b"), 3}, QStringList()},
        {"extraAppIDs", QStringLiteral("a.b"), QStringList()},
        {"pinnedTargetID", QStringLiteral("com.openai.chat"),
         QVariant::fromValue(OptionalText(QStringLiteral("com.openai.chat")))},
        {"pinnedTargetID", 7, QVariant::fromValue(OptionalText())},
        {"theme", QStringLiteral("dark"), QVariant::fromValue(Theme::dark)},
        {"theme", QStringLiteral("Dark"), QVariant::fromValue(Theme::light)},
        {"theme", 2, QVariant::fromValue(Theme::light)},
        {"accent", QStringLiteral("ink"), QVariant::fromValue(AccentChoice::ink)},
        {"afterPaste", QStringLiteral("choose"), QVariant::fromValue(AfterPaste::choose)},
        {"afterPaste", QStringLiteral("PasteAndSend"), QVariant::fromValue(AfterPaste::pasteOnly)},
        {"imageQuality", QStringLiteral("balanced"), QVariant::fromValue(ImageQuality::balanced)},
        {"videoQuality", QStringLiteral("light"), QVariant::fromValue(VideoQuality::light)},
        {"videoQuality", QStringLiteral("Full"), QVariant::fromValue(VideoQuality::balanced)},
        {"usualPlace", QStringLiteral("lastApp"), QVariant::fromValue(UsualPlace::lastApp)},
        {"usualPlace", QStringLiteral("lastapp"), QVariant::fromValue(UsualPlace::lastAI)},
        {"routes", QByteArray(R"([{"from":"com.apple.Safari","to":"com.openai.chat","note":1}])"),
         QVariant::fromValue(QList<Route>{{QStringLiteral("com.apple.Safari"), QStringLiteral("com.openai.chat")}})},
        {"routes", QByteArray(R"([{"from":"com.apple.Notes"},{"from":"com.apple.Safari","to":"com.openai.chat"}])"),
         QVariant::fromValue(QList<Route>{{QStringLiteral("com.apple.Safari"), QStringLiteral("com.openai.chat")}})},
        {"routes", QByteArray("not json"), QVariant::fromValue(QList<Route>())},
        {"panelCorner", QStringLiteral("topLeft"), QVariant::fromValue(PanelCorner::topLeft)},
        {"panelCorner", QStringLiteral("middle"), QVariant::fromValue(PanelCorner::bottomRight)},
        {"menuBarStyle", QStringLiteral("dot"), QVariant::fromValue(MenuBarStyle::dot)},
        {"appIcon", QStringLiteral("native"), QVariant::fromValue(AppIcon::native)},
        {"appIcon", QStringLiteral("Light"), QVariant::fromValue(AppIcon::classic)},
        {"features", QStringList{QStringLiteral("voice"), QStringLiteral("telepathy")},
         QVariant::fromValue(FeatureSet{Feature::voice})},
        {"features", QStringList(), QVariant::fromValue(FeatureSet())},
        {"features", QVariantList{QStringLiteral("voice"), true},
         QVariant::fromValue(FeatureSet{Feature::screenshots, Feature::recordings, Feature::text, Feature::pages,
                                        Feature::files, Feature::voice})},
        {"speechLocaleID", QStringLiteral("pl_PL"), QVariant::fromValue(OptionalText(QStringLiteral("pl_PL")))},
        {"previewFlags", QVariantMap{{QStringLiteral("screenshot"), true}},
         QVariant::fromValue(BoolDictionary{{QStringLiteral("screenshot"), true}})},
        {"previewFlags", QVariantMap{}, QVariant::fromValue(BoolDictionary{})},
        {"previewFlags", QVariantMap{{QStringLiteral("video"), true}, {QStringLiteral("file"), QStringLiteral("yes")}},
         QVariant::fromValue(BoolDictionary{{QStringLiteral("video"), true}, {QStringLiteral("file"), true}})},
        {"previewFlags", QStringList{QStringLiteral("video")},
         QVariant::fromValue(BoolDictionary{{QStringLiteral("video"), true}, {QStringLiteral("file"), true}})},
    };
    for (const auto& [key, stored, expected] : cases) {
        store().clear();
        seed(QString::fromLatin1(key), stored);
        const QVariant seeded = store().object(QString::fromLatin1(key));
        const auto preferences = load();
        EXPECT_EQ(preferences->property(key), expected) << key << " stored as " << stored.toString().toStdString();
        EXPECT_EQ(store().object(QString::fromLatin1(key)), seeded) << key << " was rewritten while reading";
    }
}

TEST_F(PreferencesTest, theRecordingSoundFallsBackToTheOlderSwitchWithoutWritingEither)
{
    const struct {
        QVariant recordingSound; // invalid: absent
        QVariant includeSystemAudio;
        RecordingSound expected;
    } cases[] = {
        {QVariant(), QVariant(), RecordingSound::off},
        {QVariant(), true, RecordingSound::microphone},
        {QVariant(), false, RecordingSound::off},
        {QStringLiteral("loud"), true, RecordingSound::microphone},
        {QStringLiteral("Computer"), QVariant(), RecordingSound::off},
        {QStringLiteral("computer"), true, RecordingSound::computer},
        {QStringLiteral("off"), true, RecordingSound::off},
        {1, true, RecordingSound::microphone},
    };
    for (const auto& [recordingSound, includeSystemAudio, expected] : cases) {
        store().clear();
        store().set(QStringLiteral("recordingSound"), recordingSound);
        store().set(QStringLiteral("includeSystemAudio"), includeSystemAudio);
        const QStringList seeded = store().keys();
        EXPECT_EQ(load()->recordingSound(), expected)
            << recordingSound.toString().toStdString() << " / " << includeSystemAudio.toString().toStdString();
        EXPECT_EQ(store().keys(), seeded);
    }
}

TEST_F(PreferencesTest, aRouteListThatDidNotReadWholeIsKeptAsideBeforeItIsReplaced)
{
    const QByteArray stored = R"([{"from":"com.apple.Notes"},{"from":"com.apple.Safari","to":"com.openai.chat"}])";
    seed(QStringLiteral("routes"), stored);
    const auto preferences = load();
    const QList<Route> kept{{QStringLiteral("com.apple.Safari"), QStringLiteral("com.openai.chat")}};
    ASSERT_EQ(preferences->routes(), kept);

    const QList<Route> edited =
        kept + QList<Route>{{QStringLiteral("com.apple.mail"), QStringLiteral("com.openai.chat")}};
    preferences->setRoutes(edited);
    EXPECT_EQ(store().data(QStringLiteral("routes.unreadable")), stored);
    EXPECT_EQ(load()->routes(), edited);
}

TEST_F(PreferencesTest, promptsReadAsFarAsTheyCanElseComeFromTheOlderQuestions)
{
    const QStringList questions{QStringLiteral(" Is this right?\n"), QStringLiteral("  ")};
    const struct {
        const char* what;
        QVariant prompts; // invalid: absent
        QVariant questions;
        QList<Prompt> expected;
    } cases[] = {
        {"nothing stored", QVariant(), QVariant(), Prompt::builtIns()},
        {"no old questions left", QVariant(), QStringList(), {}},
        {"old questions", QVariant(), questions, Prompt::fromOldQuestions(questions)},
        {"old questions that are not texts", QVariant(), QVariantList{1, 2}, Prompt::builtIns()},
        {"a stored empty list", jsonList<Prompt>({}), questions, {}},
        {"stored prompts", jsonList<Prompt>({askWhy}), questions, {askWhy}},
        {"one prompt that does not read", jsonList<Prompt>({askWhy}, {promptWithUnknownAction}), QVariant(), {askWhy}},
        {"no prompt that reads", jsonList<Prompt>({}, {promptWithUnknownAction}), QVariant(), Prompt::builtIns()},
        {"data that is no list", QByteArray("{}"), questions, Prompt::fromOldQuestions(questions)},
    };
    for (const auto& example : cases) {
        store().clear();
        store().set(QStringLiteral("prompts"), example.prompts);
        store().set(QStringLiteral("questions"), example.questions);
        EXPECT_EQ(load()->prompts(), example.expected) << example.what;
    }
}

TEST_F(PreferencesTest, workflowsThatDoNotReadLeaveTheOthersAndAreKeptAsideBeforeAnEdit)
{
    CustomAction windowToChat;
    windowToChat.id = QUuid::createUuid();
    windowToChat.name = QStringLiteral("Window to chat");
    windowToChat.capture = AppAction::window;
    windowToChat.place = CustomAction::Place::app(QStringLiteral("com.openai.chat"));
    windowToChat.shortcut = Shortcut{18, modifierMask::command | modifierMask::shift};
    QJsonObject withoutMarkUp = windowToChat.toJson();
    withoutMarkUp.remove(QStringLiteral("markUp"));
    const QByteArray stored = jsonList<CustomAction>({windowToChat}, {withoutMarkUp});
    seed(QStringLiteral("customActions"), stored);

    const auto preferences = load();
    ASSERT_EQ(preferences->customActions(), QList<CustomAction>{windowToChat});
    EXPECT_EQ(store().data(QStringLiteral("customActions")), stored) << "reading changes nothing";

    CustomAction renamed = windowToChat;
    renamed.name = QStringLiteral("Renamed");
    preferences->setCustomActions({renamed});
    EXPECT_EQ(store().data(QStringLiteral("customActions.unreadable")), stored);
    EXPECT_EQ(load()->customActions(), QList<CustomAction>{renamed});

    preferences->setPrompts({askWhy});
    EXPECT_EQ(load()->prompts(), QList<Prompt>{askWhy});
    EXPECT_FALSE(store().contains(QStringLiteral("prompts.unreadable")));
    EXPECT_FALSE(store().contains(QStringLiteral("questions")));
}

TEST_F(PreferencesTest, everyAssignmentWritesItsKeyWithItsTypeEvenWhenUnchanged)
{
    const auto preferences = load();
    preferences->setShowInDock(false);
    preferences->setHoldToDictateDelay(0.5);
    preferences->setHoldToDictateKey(61);
    preferences->setExtraAppIDs({QStringLiteral("com.apple.Notes")});
    preferences->setPreviewFlags({{QStringLiteral("screenshot"), true}});
    preferences->setTheme(Theme::dark);
    preferences->setFeatures({Feature::voice, Feature::files});
    preferences->setRecordingSound(RecordingSound::computer);
    preferences->setUsualPlace(UsualPlace::lastApp);

    EXPECT_EQ(store().boolean(QStringLiteral("showInDock")), false);
    EXPECT_EQ(store().real(QStringLiteral("holdToDictateDelay")), 0.5);
    EXPECT_EQ(store().integer(QStringLiteral("holdToDictateKey")), 61);
    EXPECT_EQ(store().list(QStringLiteral("extraAppIDs")), QVariantList{QStringLiteral("com.apple.Notes")});
    EXPECT_EQ(store().dictionary(QStringLiteral("previewFlags")), (QVariantMap{{QStringLiteral("screenshot"), true}}));
    EXPECT_EQ(store().text(QStringLiteral("theme")), QStringLiteral("dark"));
    EXPECT_EQ(store().text(QStringLiteral("recordingSound")), QStringLiteral("computer"));
    EXPECT_EQ(store().text(QStringLiteral("usualPlace")), QStringLiteral("lastApp"));
    QStringList features = store().object(QStringLiteral("features")).toStringList();
    features.sort();
    EXPECT_EQ(features, (QStringList{QStringLiteral("files"), QStringLiteral("voice")}));

    const auto relaunched = load();
    EXPECT_EQ(relaunched->holdToDictateDelay(), 0.5);
    EXPECT_EQ(relaunched->previewFlags(), (BoolDictionary{{QStringLiteral("screenshot"), true}}));
    EXPECT_EQ(relaunched->features(), (FeatureSet{Feature::voice, Feature::files}));
}

TEST_F(PreferencesTest, noOptionalTextRemovesItsKey)
{
    const auto preferences = load();
    preferences->setPinnedTargetID(QStringLiteral("com.openai.chat"));
    ASSERT_EQ(store().text(QStringLiteral("pinnedTargetID")), QStringLiteral("com.openai.chat"));

    preferences->setPinnedTargetID(std::nullopt);
    EXPECT_FALSE(store().contains(QStringLiteral("pinnedTargetID")));
    EXPECT_EQ(load()->pinnedTargetID(), std::nullopt);
}

TEST_F(PreferencesTest, anAssignmentIsAnnouncedBeforeItsKeyIsWritten)
{
    const auto preferences = load();
    QVariant storedWhenAnnounced = QStringLiteral("not announced");
    QObject::connect(preferences.get(), &Preferences::settingAssigned, [&](const QString& key, const QVariant& value) {
        EXPECT_EQ(key, QStringLiteral("mouseButton"));
        EXPECT_EQ(value, QVariant(qint64(4)));
        storedWhenAnnounced = store().object(key);
    });
    QSignalSpy changed(preferences.get(), &Preferences::mouseButtonChanged);

    preferences->setMouseButton(4);
    EXPECT_FALSE(storedWhenAnnounced.isValid());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(preferences->mouseButton(), 4);
}

TEST_F(PreferencesTest, theRegisteredDefaultsServeOtherReadersWithoutBeingStored)
{
    load();
    EXPECT_EQ(store().boolean(QStringLiteral("keepHistory")), true);
    EXPECT_EQ(store().integer(QStringLiteral("maxRecordingMinutes")), 10);
    EXPECT_FALSE(store().keys().contains(QStringLiteral("keepHistory")));
}

TEST_F(PreferencesTest, previewsPerKindOfCapture)
{
    auto preferences = load();
    const QList<bool> defaults{preferences->previewOn(PreviewKind::screenshot),
                               preferences->previewOn(PreviewKind::video), preferences->previewOn(PreviewKind::file),
                               preferences->previewOn(PreviewKind::dictation)};
    EXPECT_EQ(defaults, (QList<bool>{false, true, true, false}));

    QSignalSpy announced(preferences.get(), &Preferences::settingAssigned);
    preferences->setPreview(PreviewKind::dictation, true);
    preferences->setPreview(PreviewKind::video, false);
    EXPECT_EQ(announced.count(), 0) << "switching one preview is no assignment of the setting";
    EXPECT_EQ(store().dictionary(QStringLiteral("previewFlags")),
              (QVariantMap{{QStringLiteral("video"), false},
                           {QStringLiteral("file"), true},
                           {QStringLiteral("dictation"), true}}));

    seed(QStringLiteral("previewFlags"), QVariantMap{{QStringLiteral("screenshot"), true}});
    preferences = load();
    EXPECT_TRUE(preferences->previewOn(PreviewKind::screenshot));
    EXPECT_FALSE(preferences->previewOn(PreviewKind::video));
    EXPECT_FALSE(preferences->previewOn(PreviewKind::file));
}

TEST_F(PreferencesTest, theColorSchemeFollowsTheApplicationOnlyWhenTheThemeDoes)
{
    const auto preferences = load();
    desktop.theme().setSystemScheme(ColorScheme::dark);
    EXPECT_EQ(preferences->colorScheme(), ColorScheme::light);

    preferences->setTheme(Theme::system);
    EXPECT_EQ(preferences->colorScheme(), ColorScheme::dark);
    desktop.theme().setSystemScheme(ColorScheme::light);
    EXPECT_EQ(preferences->colorScheme(), ColorScheme::light);

    preferences->setTheme(Theme::dark);
    EXPECT_EQ(preferences->colorScheme(), ColorScheme::dark);
}

TEST_F(PreferencesTest, oneDamagedValueInTheSettingsFileCostsOnlyThatSetting)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("app.quorvel.json"));
    const QList<Route> routes{{QStringLiteral("com.apple.Safari"), QStringLiteral("com.openai.chat")}};
    {
        Defaults file(path);
        Preferences before(file, desktop.appearance());
        before.setTheme(Theme::dark);
        before.setPrompts({askWhy});
        before.setRoutes(routes);
        before.setMaxRecordingMinutes(5);
    }
    // The value an older version or a bad disk left behind.
    QFile stored(path);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(stored.readAll()).object();
    stored.close();
    root.insert(QStringLiteral("maxRecordingMinutes"), QJsonObject{{QStringLiteral("int"), QStringLiteral("5x")}});
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
    stored.write(QJsonDocument(root).toJson());
    stored.close();

    Defaults file(path);
    Preferences after(file, desktop.appearance());
    EXPECT_EQ(after.theme(), Theme::dark);
    EXPECT_EQ(after.prompts(), QList<Prompt>{askWhy});
    EXPECT_EQ(after.routes(), routes);
    EXPECT_EQ(after.maxRecordingMinutes(), 10) << "the damaged one falls back to its default";
}

TEST(PreferencesValuesTest, typedDictionariesRefuseOneValueOfAnotherType)
{
    const QVariantMap flags{{QStringLiteral("a"), true}, {QStringLiteral("b"), false}};
    EXPECT_EQ(boolDictionary(flags), (BoolDictionary{{QStringLiteral("a"), true}, {QStringLiteral("b"), false}}));
    EXPECT_EQ(boolDictionary({{QStringLiteral("a"), true}, {QStringLiteral("b"), 1}}), std::nullopt);
    EXPECT_EQ(boolDictionary({}), BoolDictionary());

    EXPECT_EQ(intDictionary({{QStringLiteral("com.x"), 2}}), (IntDictionary{{QStringLiteral("com.x"), 2}}));
    EXPECT_EQ(intDictionary({{QStringLiteral("com.x"), 2}, {QStringLiteral("com.y"), 2.5}}), std::nullopt);
    EXPECT_EQ(intDictionary(flags), std::nullopt);
}

TEST(PreferencesValuesTest, distinctCharactersCountsWholeCharacters)
{
    // "e" followed by a combining acute accent is one character, as is a flag of two code points.
    const QString text = QStringLiteral("e\u0301e\u0301a\U0001F1F5\U0001F1F1a");
    EXPECT_EQ(distinctCharacters(text),
              (QSet<QString>{QStringLiteral("e\u0301"), QStringLiteral("a"), QStringLiteral("\U0001F1F5\U0001F1F1")}));
    EXPECT_TRUE(distinctCharacters(QString()).isEmpty());
}

} // namespace
} // namespace quorvel
