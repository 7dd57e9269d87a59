#include "hub/voice/voice_page.h"
#include "hub/settings/line_text.h"
#include "model/settings/preferences.h"
#include "panels/dropdown/dropdown_list.h"

#include "support/sim_desktop_test.h"

#include <QLabel>

namespace quorvel::test {
namespace {

using SpeechKind = SpeechAvailability::Kind;

// A loader whose loads the test finishes, in any order.
struct HeldLoads {
    struct Pending {
        std::optional<QString> localeID;
        std::function<void(VoiceLoad)> done;
    };
    QList<Pending> pending;

    VoiceLoader loader()
    {
        return [this](const std::optional<QString>& localeID, std::function<void(VoiceLoad)> done) {
            pending.append({localeID, std::move(done)});
        };
    }
    void finish(int index, VoiceLoad load) { pending.at(index).done(std::move(load)); }
};

const QList<SpeechLanguage> someLanguages = {{QStringLiteral("en-US"), true}, {QStringLiteral("pl-PL"), false}};

VoiceLoad voiceLoad(SpeechKind kind, const QString& locale, const QString& wanted = {})
{
    return {someLanguages, {kind, locale, wanted, {}}};
}

class VoicePageTest : public SimDesktopTest {
protected:
    Preferences preferences{desktop.defaults(), desktop.appearance()};
    HeldLoads loads;
    DropdownList dropdowns{desktop.screens(), desktop.scheduler(), desktop.inputMonitor(),
                           [] { return ColorScheme::light; }};

    std::unique_ptr<VoicePage> makePage()
    {
        return std::make_unique<VoicePage>(VoicePage::Services{preferences,
                                                               loads.loader(),
                                                               QStringLiteral("en-US"),
                                                               {dropdowns, desktop.screens()},
                                                               ColorScheme::light},
                                           VoicePage::Groups{});
    }
};

TEST_F(VoicePageTest, entriesAndNotesFollowWhatWasLoaded)
{
    auto page = makePage();
    VoiceModel& model = page->model();
    ASSERT_EQ(loads.pending.size(), 1);
    EXPECT_EQ(loads.pending.at(0).localeID, std::nullopt) << "none chosen: the system language";
    EXPECT_EQ(model.entries(), (QList<VoiceModel::Entry>{{std::nullopt, QStringLiteral("System language (English)")}}))
        << "before the load only the system language";
    EXPECT_EQ(model.note().kind, VoiceModel::Note::Kind::none);

    loads.finish(0, voiceLoad(SpeechKind::ready, QStringLiteral("en-US")));
    EXPECT_EQ(model.entries(),
              (QList<VoiceModel::Entry>{{std::nullopt, QStringLiteral("System language (English)")},
                                        {QStringLiteral("en-US"), QStringLiteral("English (United States)")},
                                        {QStringLiteral("pl-PL"), QStringLiteral("Polish (Poland) (not installed)")}}));

    struct Case {
        QString chosen;
        VoiceLoad load;
        VoiceModel::Note::Kind kind;
        QString title;
    };
    const QList<Case> cases = {
        {QStringLiteral("en-US"), voiceLoad(SpeechKind::ready, QStringLiteral("en-US")), VoiceModel::Note::Kind::ready,
         QStringLiteral("English (United States) runs on this computer.")},
        {QStringLiteral("pl-PL"), voiceLoad(SpeechKind::needsDownload, QStringLiteral("pl-PL")),
         VoiceModel::Note::Kind::needsModel, QStringLiteral("Polish (Poland) needs its speech model.")},
        {QStringLiteral("de-DE"), voiceLoad(SpeechKind::unavailable, {}, QStringLiteral("German (Germany)")),
         VoiceModel::Note::Kind::unavailable,
         QStringLiteral("German (Germany) can't run on this computer, so Quorvel won't listen in it. It never falls "
                        "back to a server.")},
    };
    for (const Case& example : cases) {
        page->model().choose(example.chosen);
        loads.finish(int(loads.pending.size()) - 1, example.load);
        EXPECT_EQ(model.note().kind, example.kind) << example.title.toStdString();
        EXPECT_EQ(model.note().title, example.title);
    }
    EXPECT_FALSE(page->refusalText()->isHidden()) << "the refusal is drawn apart, in red";
    EXPECT_TRUE(page->refusalText()->text().contains(QStringLiteral("pocketsphinx"))) << "and says how to get it";
    EXPECT_TRUE(page->noteText()->isHidden());
}

TEST_F(VoicePageTest, aLateLoadForAnEarlierChoiceIsDropped)
{
    auto page = makePage();
    page->model().choose(QStringLiteral("pl-PL"));
    page->model().choose(QStringLiteral("en-US"));
    ASSERT_EQ(loads.pending.size(), 3);
    EXPECT_EQ(loads.pending.at(2).localeID, QStringLiteral("en-US"));

    loads.finish(2, voiceLoad(SpeechKind::ready, QStringLiteral("en-US")));
    loads.finish(1, voiceLoad(SpeechKind::needsDownload, QStringLiteral("pl-PL")));
    loads.finish(0, voiceLoad(SpeechKind::unavailable, {}, QStringLiteral("English")));
    EXPECT_EQ(page->model().note().kind, VoiceModel::Note::Kind::ready);
    EXPECT_EQ(page->noteText()->title(), QStringLiteral("English (United States) runs on this computer."));
}

// A page that is gone loads nothing more, and its load that ends late changes no other page.
TEST_F(VoicePageTest, aLoadEndingAfterThePageIsGoneTouchesNothing)
{
    auto gone = makePage();
    auto open = makePage();
    ASSERT_EQ(loads.pending.size(), 2);
    gone.reset();
    loads.finish(0, voiceLoad(SpeechKind::unavailable, {}, QStringLiteral("German (Germany)")));
    EXPECT_EQ(open->model().note().kind, VoiceModel::Note::Kind::none);

    open->model().choose(QStringLiteral("en-US"));
    ASSERT_EQ(loads.pending.size(), 3) << "only the open page loads the new choice";
    loads.finish(2, voiceLoad(SpeechKind::ready, QStringLiteral("en-US")));
    EXPECT_EQ(open->model().note().kind, VoiceModel::Note::Kind::ready);
}

TEST_F(VoicePageTest, theCommandsAreNamedInTheirFixedOrderAndOnlyInLanguagesThatCanBeHeard)
{
    EXPECT_EQ(VoiceModel::commandNames(),
              QStringLiteral("“Screenshot”  “Record”  “Stop recording”  “Cancel”  “Send file”  “Dictate”"));

    auto page = makePage();
    loads.finish(0, voiceLoad(SpeechKind::ready, QStringLiteral("en-US")));
    EXPECT_TRUE(page->commandsText()->title().startsWith(QStringLiteral("After the shortcut, say one of these in "
                                                                        "English. ")))
        << "Polish is listed but not installed";

    page->model().choose(QStringLiteral("pl-PL"));
    loads.finish(1,
                 {{{QStringLiteral("en-US"), true}, {QStringLiteral("pl-PL"), true}},
                  {SpeechKind::ready, QStringLiteral("pl-PL"), {}, {}}});
    EXPECT_TRUE(page->commandsText()->title().contains(QStringLiteral("in English or Polish")));
}

} // namespace
} // namespace quorvel::test
