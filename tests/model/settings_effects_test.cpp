#include "model/settings/settings_effects.h"
#include "support/sim_desktop_test.h"

#include <QGuiApplication>

#include <functional>

namespace quorvel::test {
namespace {

struct Note {
    QString setting;
    QVariant value;
    bool operator==(const Note&) const = default;
};

void PrintTo(const Note& note, std::ostream* out)
{
    *out << note.setting.toStdString() << '=' << note.value.typeName() << '(' << note.value.toString().toStdString()
         << ')';
}

class SettingsEffectsTest : public SimDesktopTest {
protected:
    Defaults& store() { return desktop.defaults(); }

    Preferences preferences{store(), desktop.appearance()};
    SettingsEffects effects{preferences, desktop.appearance()};

    QList<Note> notes;
    QList<QVariant> storedWhenNoted;
    QList<int> mouseButtons;
    int heldKeyRefreshes = 0;
    int workflowRegistrations = 0;
    int usageClears = 0;
    int lookChanges = 0;

    void SetUp() override
    {
        effects.setHooks({
            .track =
                [this](const QString& event, const QVariantMap& properties) {
                    ASSERT_EQ(event, QStringLiteral("setting_changed"));
                    ASSERT_EQ(properties.size(), 2);
                    const QString setting = properties.value(QStringLiteral("setting")).toString();
                    notes.append({setting, properties.value(QStringLiteral("value"))});
                    storedWhenNoted.append(store().object(setting));
                },
            .clearUsageNotes = [this] { ++usageClears; },
            .useMouseButton = [this](int button) { mouseButtons.append(button); },
            .refreshHeldKey = [this] { ++heldKeyRefreshes; },
            .registerWorkflowShortcuts = [this] { ++workflowRegistrations; },
        });
        preferences.setOnLookChange([this] { ++lookChanges; });
    }
};

TEST_F(SettingsEffectsTest, eachChangeSendsItsNoteBeforeItsKeyIsWritten)
{
    const struct {
        const char* key;
        std::function<void(Preferences&)> assign;
        QVariant noted; // invalid: no note
    } cases[] = {
        {"theme", [](Preferences& p) { p.setTheme(Theme::dark); }, QStringLiteral("dark")},
        {"panelCorner", [](Preferences& p) { p.setPanelCorner(PanelCorner::topLeft); }, QStringLiteral("topLeft")},
        {"afterPaste", [](Preferences& p) { p.setAfterPaste(AfterPaste::pasteAndSend); },
         QStringLiteral("pasteAndSend")},
        {"recordingSound", [](Preferences& p) { p.setRecordingSound(RecordingSound::computer); },
         QStringLiteral("computer")},
        {"showInDock", [](Preferences& p) { p.setShowInDock(true); }, true},
        {"clipboardOnly", [](Preferences& p) { p.setClipboardOnly(false); }, false},
        {"mouseButton", [](Preferences& p) { p.setMouseButton(4); }, qint64(4)},
        {"holdToDictateKey", [](Preferences& p) { p.setHoldToDictateKey(61); }, qint64(61)},
        {"holdToDictateDelay", [](Preferences& p) { p.setHoldToDictateDelay(0.5); }, 0.5},
        {"appIcon", [](Preferences& p) { p.setAppIcon(AppIcon::native); }, QStringLiteral("native")},
        {"pinnedTargetID", [](Preferences& p) { p.setPinnedTargetID(QStringLiteral("com.openai.chat")); }, QVariant()},
        {"maxRecordingMinutes", [](Preferences& p) { p.setMaxRecordingMinutes(5); }, QVariant()},
        {"shareUsage", [](Preferences& p) { p.setShareUsage(false); }, QVariant()},
        {"features", [](Preferences& p) { p.setFeatures({Feature::voice}); }, QVariant()},
        {"usualPlace", [](Preferences& p) { p.setUsualPlace(UsualPlace::lastApp); }, QVariant()},
        {"extraAppIDs", [](Preferences& p) { p.setExtraAppIDs({QStringLiteral("com.apple.Notes")}); }, QVariant()},
    };
    for (const auto& example : cases) {
        notes.clear();
        storedWhenNoted.clear();
        example.assign(preferences);
        const QString key = QString::fromLatin1(example.key);
        EXPECT_TRUE(store().contains(key)) << example.key;
        if (!example.noted.isValid()) {
            EXPECT_TRUE(notes.isEmpty()) << example.key;
            continue;
        }
        ASSERT_EQ(notes, QList<Note>({{key, example.noted}})) << example.key;
        EXPECT_EQ(notes.first().value.typeId(), example.noted.typeId()) << example.key;
        EXPECT_FALSE(storedWhenNoted.first().isValid()) << example.key << " was written before its note";
    }
}

TEST_F(SettingsEffectsTest, theThemeSetsTheApplicationsAppearanceAtEveryAssignment)
{
    preferences.setTheme(Theme::dark);
    EXPECT_EQ(desktop.appearance().applicationScheme(), ColorScheme::dark);
    desktop.appearance().setApplicationScheme(std::nullopt);
    preferences.setTheme(Theme::dark);
    EXPECT_EQ(desktop.appearance().applicationScheme(), ColorScheme::dark) << "the same theme again applies again";
    EXPECT_EQ(notes.size(), 2);

    preferences.setTheme(Theme::system);
    EXPECT_EQ(desktop.appearance().applicationScheme(), std::nullopt);
    preferences.setTheme(Theme::light);
    EXPECT_EQ(desktop.appearance().applicationScheme(), ColorScheme::light);
}

TEST_F(SettingsEffectsTest, theAppIconIsTheChoicesPictureAndClassicIsTheApplicationsOwn)
{
    preferences.setAppIcon(AppIcon::graphite);
    EXPECT_FALSE(QGuiApplication::windowIcon().isNull());
    preferences.setAppIcon(AppIcon::classic);
    EXPECT_TRUE(QGuiApplication::windowIcon().isNull());
}

TEST_F(SettingsEffectsTest, eachChangeReachesItsOwnEffectOnly)
{
    preferences.setMenuBarStyle(MenuBarStyle::dot);
    preferences.setShowInDock(true);
    preferences.setTheme(Theme::dark);
    EXPECT_EQ(lookChanges, 2);

    preferences.setMouseButton(0);
    preferences.setMouseButton(3);
    EXPECT_EQ(mouseButtons, (QList<int>{0, 3}));

    preferences.setHoldToDictateDelay(0.5);
    EXPECT_EQ(heldKeyRefreshes, 0);
    preferences.setHoldToDictateKey(0);
    preferences.setDictationKeyToggles(true);
    EXPECT_EQ(heldKeyRefreshes, 2);

    preferences.setShareUsage(true);
    EXPECT_EQ(usageClears, 0);
    preferences.setShareUsage(false);
    EXPECT_EQ(usageClears, 1);

    EXPECT_EQ(workflowRegistrations, 0);
    preferences.setOnLookChange({});
    preferences.setMenuBarStyle(MenuBarStyle::mark);
    EXPECT_EQ(lookChanges, 2) << "no hook, nothing to run";
}

TEST_F(SettingsEffectsTest, workflowHotkeysAreRegisteredAgainOnlyWhenShortcutsOrOrderChange)
{
    CustomAction first;
    first.id = QUuid::createUuid();
    first.name = QStringLiteral("First");
    first.shortcut = Shortcut{18, modifierMask::command | modifierMask::option};
    CustomAction second;
    second.id = QUuid::createUuid();
    second.name = QStringLiteral("Second");
    const QList<CustomAction> both{first, second};
    preferences.setCustomActions(both);
    ASSERT_EQ(workflowRegistrations, 1);

    const struct {
        const char* change;
        std::function<QList<CustomAction>(QList<CustomAction>)> edit;
        bool registers;
    } cases[] = {
        {"the same list again", [](auto list) { return list; }, false},
        {"a rename",
         [](auto list) {
             list[0].name = QStringLiteral("Renamed");
             return list;
         },
         false},
        {"another prompt",
         [](auto list) {
             list[1].promptID = QUuid::createUuid();
             return list;
         },
         false},
        {"a new shortcut",
         [](auto list) {
             list[1].shortcut = Shortcut{19, modifierMask::control};
             return list;
         },
         true},
        {"a removed shortcut",
         [](auto list) {
             list[0].shortcut.reset();
             return list;
         },
         true},
        {"a swap",
         [](auto list) {
             list.swapItemsAt(0, 1);
             return list;
         },
         true},
        {"one more",
         [](auto list) {
             list.append(list.first());
             list.last().id = QUuid::createUuid();
             return list;
         },
         true},
        {"one less",
         [](auto list) {
             list.removeLast();
             return list;
         },
         true},
    };
    for (const auto& example : cases) {
        preferences.setCustomActions(both);
        workflowRegistrations = 0;
        preferences.setCustomActions(example.edit(both));
        EXPECT_EQ(workflowRegistrations, example.registers ? 1 : 0) << example.change;
    }
}

TEST_F(SettingsEffectsTest, theLookDefaultsAreTestedAndRestoredOneByOne)
{
    const std::function<void(Preferences&)> customisations[] = {
        [](Preferences& p) { p.setTheme(Theme::system); },
        [](Preferences& p) { p.setAccent(AccentChoice::green); },
        [](Preferences& p) { p.setDimScreen(false); },
        [](Preferences& p) { p.setPanelCorner(PanelCorner::topRight); },
        [](Preferences& p) { p.setMenuBarStyle(MenuBarStyle::viewfinder); },
        [](Preferences& p) { p.setPlaySounds(false); },
        [](Preferences& p) { p.setAppIcon(AppIcon::black); },
        [](Preferences& p) { p.setPreview(PreviewKind::screenshot, true); },
        [](Preferences& p) { p.setRecordingSound(RecordingSound::microphone); },
        [](Preferences& p) { p.setShowInDock(true); },
    };
    ASSERT_TRUE(preferences.isAtDefaults());
    for (const auto& customise : customisations) {
        customise(preferences);
        EXPECT_FALSE(preferences.isAtDefaults());
        preferences.restoreDefaults();
        EXPECT_TRUE(preferences.isAtDefaults());
    }
    EXPECT_FALSE(preferences.previewOn(PreviewKind::screenshot));
    EXPECT_TRUE(preferences.previewOn(PreviewKind::video)) << "the other previews stay";
    EXPECT_EQ(desktop.appearance().applicationScheme(), ColorScheme::light);
    EXPECT_TRUE(QGuiApplication::windowIcon().isNull());
}

TEST_F(SettingsEffectsTest, restoringWritesOnlyWhatDiffers)
{
    preferences.setAccent(AccentChoice::amber);
    store().clear();
    notes.clear();

    preferences.restoreDefaults();
    EXPECT_EQ(store().keys(), QStringList{QStringLiteral("accent")});
    EXPECT_EQ(notes, QList<Note>({{QStringLiteral("accent"), QStringLiteral("ruby")}}));

    store().clear();
    notes.clear();
    preferences.restoreDefaults();
    EXPECT_TRUE(store().keys().isEmpty());
    EXPECT_TRUE(notes.isEmpty());
    EXPECT_EQ(lookChanges, 0);
}

} // namespace
} // namespace quorvel::test
