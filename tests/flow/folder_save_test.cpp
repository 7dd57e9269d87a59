#include "flow/folder_save.h"
#include "capture/png_encoding.h"
#include "delivery/save_folder.h"
#include "flow_fixture.h"
#include "panels/bundled_fonts.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace quorvel::test {
namespace {

TEST(SaveBaseNameTest, namesTheFilesAfterWhereTheCaptureCameFrom)
{
    RunningApplication browser;
    browser.bundleIdentifier = QStringLiteral("org.mozilla.firefox");
    browser.localizedName = QStringLiteral("Firefox");
    const Payload shot = Payload::Image{QByteArray("png"), QSizeF(1, 1), std::nullopt};
    struct Case {
        const char* what;
        Payload first;
        AppAction action;
        std::optional<RunningApplication> source;
        std::optional<QString> name;
    };
    const QList<Case> cases = {
        {"a page under its site, without www",
         Payload::Link{QStringLiteral("News"), QStringLiteral("https://www.Example.org/a")}, AppAction::screenshot,
         browser, QStringLiteral("example.org")},
        {"a plain http page", Payload::Link{QString(), QStringLiteral("http://docs.example.org")}, AppAction::page,
         browser, QStringLiteral("docs.example.org")},
        {"a link of another scheme goes by the action", Payload::Link{QString(), QStringLiteral("ftp://example.org")},
         AppAction::clipboard, browser, QStringLiteral("Clipboard")},
        {"dictation", Payload::Text{QStringLiteral("words")}, AppAction::dictate, browser, QStringLiteral("Dictation")},
        {"a voice command", Payload::Text{QStringLiteral("words")}, AppAction::voiceCommand, std::nullopt,
         QStringLiteral("Dictation")},
        {"a file keeps its own name", Payload::File{QUrl::fromLocalFile(QStringLiteral("/x/a.pdf"))}, AppAction::file,
         browser, std::nullopt},
        {"a capture under its application", shot, AppAction::screenshot, browser, QStringLiteral("Firefox")},
        {"no application, no name", shot, AppAction::screenshot, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(saveBaseName(c.first, c.action, c.source), c.name) << c.what;
}

// The folder step on the simulated desktop, writing real files into a temporary folder;
// the chooser is answered by the test.
class FolderSaveTest : public FlowTest {
protected:
    FolderSaveTest()
    {
        folders.setAutoRemove(true);
        QDir().mkpath(captures());
    }

    QString captures() const { return folders.filePath(QStringLiteral("Captures")); }
    void chooseCaptures()
    {
        answer = captures();
        folder.chooseFolder(false, [](bool) {});
        answer.reset();
    }
    void save(const QList<Payload>& items, const RouteSteps::Source& source = std::nullopt)
    {
        flow.routeSteps().saveToFolder(items, source, false);
        QCoreApplication::sendPostedEvents(); // the write reports on a later turn
    }
    void click(const QString& button)
    {
        ASSERT_TRUE(resultView());
        for (const ResultAction& action : resultView()->fields().actions)
            if (action.title == button)
                return action.run();
        FAIL() << "no button " << button.toStdString();
    }
    QString title() { return resultView() ? resultView()->fields().title : QString(); }
    QString message() { return resultView() ? resultView()->fields().message.value_or(QString()) : QString(); }
    QStringList buttons()
    {
        QStringList titles;
        for (const ResultAction& action : resultView()->fields().actions)
            titles << action.title;
        return titles;
    }
    QStringList saved() const { return QDir(captures()).entryList(QDir::Files, QDir::Name); }
    static QString trash()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    }

    const Payload text = Payload::Text{QStringLiteral("a note")};
    QTemporaryDir folders;
    std::optional<QString> answer; // none: the chooser waits
    QList<FolderPickerRequest> asked;
    std::function<void(std::optional<QString>)> pendingChooser;
    SaveFolder folder{desktop.defaults(),
                      [this](const FolderPickerRequest& request, std::function<void(std::optional<QString>)> done) {
                          asked.append(request);
                          if (answer)
                              return done(*answer);
                          pendingChooser = std::move(done);
                      }};
    QStringList sounds;
    QList<QList<QUrl>> revealed;
    FolderSave step{{flow, desktop, history, usage, folder, [this](const QString& sound) { sounds << sound; },
                     [this](const QList<QUrl>& files) { revealed << files; },
                     [](std::function<void()> work) { work(); }}};
};

TEST_F(FolderSaveTest, savesEveryItemAndSaysWhere)
{
    chooseCaptures();
    desktop.defaults().set(QStringLiteral("lastAction"), QStringLiteral("dictate"));
    save({text});
    const QString dictation = QStringLiteral("Quorvel Dictation 2026-03-02 09.00.00.txt");
    EXPECT_EQ(saved(), QStringList{dictation});
    EXPECT_EQ(title(), QStringLiteral("Saved in Captures"));
    EXPECT_EQ(message(), dictation);
    EXPECT_EQ(buttons(), (QStringList{QStringLiteral("Show in Folder"), QStringLiteral("Undo")}));
    EXPECT_EQ(resultView()->fields().lifetime, 8.0);
    EXPECT_FALSE(resultView()->fields().isProblem);
    EXPECT_EQ(sounds, QStringList{QStringLiteral("Tink")});
    ASSERT_EQ(history.entries().size(), 1);
    EXPECT_EQ(history.entries().first().outcome, QStringLiteral("Saved"));
    EXPECT_EQ(history.entries().first().target, QStringLiteral("Captures"));
    EXPECT_EQ(notes().last().second.value(QStringLiteral("result")), QStringLiteral("saved"));

    save({Payload::Link{QStringLiteral("News"), QStringLiteral("https://www.example.org/a")}, text});
    EXPECT_EQ(message(), QStringLiteral("Quorvel example.org 2026-03-02 09.00.00.desktop and 1 more"));
    click(QStringLiteral("Show in Folder"));
    ASSERT_EQ(revealed.size(), 1);
    EXPECT_EQ(revealed.first().size(), 2);
    EXPECT_EQ(resultView(), nullptr);
}

TEST_F(FolderSaveTest, anItemThatCannotBeWrittenIsReportedWithAnotherFolderToChoose)
{
    chooseCaptures();
    save({Payload::File{QUrl::fromLocalFile(folders.filePath(QStringLiteral("gone.pdf")))}});
    EXPECT_TRUE(saved().isEmpty());
    EXPECT_EQ(title(), QStringLiteral("Couldn't save in Captures"));
    EXPECT_FALSE(message().isEmpty()) << "the reason";
    EXPECT_TRUE(resultView()->fields().isProblem);
    EXPECT_FALSE(resultView()->fields().lifetime);
    EXPECT_EQ(buttons(), QStringList{QStringLiteral("Choose another folder")});
    EXPECT_EQ(sounds, QStringList{QStringLiteral("Basso")});
    EXPECT_EQ(history.entries().first().outcome, QStringLiteral("Not saved"));

    // Some written, some not.
    save({text, Payload::File{QUrl::fromLocalFile(folders.filePath(QStringLiteral("gone.pdf")))}});
    EXPECT_TRUE(message().startsWith(QStringLiteral("Not everything was saved. "))) << message().toStdString();
}

TEST_F(FolderSaveTest, withoutAFolderTheChooserAsksAndCancellingSavesNothing)
{
    const RunningApplication editor =
        desktop.apps().launch(QStringLiteral("org.example.editor"), QStringLiteral("Editor"));
    save({text}, editor);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(), SaveFolder::pickerRequest(false, QDir::homePath()));
    std::exchange(pendingChooser, nullptr)(std::nullopt);
    EXPECT_EQ(title(), QStringLiteral("Nothing was saved"));
    EXPECT_EQ(message(), QStringLiteral("You didn't choose a folder. The capture is in History for a week."));
    EXPECT_EQ(history.entries().first().outcome, QStringLiteral("Not saved"));
    EXPECT_EQ(desktop.apps().activationRequests().value(0).processIdentifier, editor.processIdentifier)
        << "the keyboard goes back where the user was";
}

TEST_F(FolderSaveTest, aVanishedFolderAsksAgainAndAChosenFolderThatCannotTakeFilesSaysSo)
{
    chooseCaptures();
    ASSERT_TRUE(QDir(captures()).removeRecursively());
    save({text});
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.last(), SaveFolder::pickerRequest(true, QDir::homePath())) << "the folder is gone";

    // The user picks a file by mistake: the save ends with a word, not silently.
    const QString notAFolder = folders.filePath(QStringLiteral("notes.txt"));
    QFile(notAFolder).open(QIODevice::WriteOnly);
    std::exchange(pendingChooser, nullptr)(notAFolder);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(title(), QStringLiteral("Couldn't save in notes.txt"));
    EXPECT_EQ(buttons(), QStringList{QStringLiteral("Choose another folder")});
    EXPECT_EQ(history.entries().first().outcome, QStringLiteral("Not saved"));

    // Another folder continues the same save.
    QDir().mkpath(captures());
    answer = captures();
    click(QStringLiteral("Choose another folder"));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(asked.last(), SaveFolder::pickerRequest(false, QDir::homePath()));
    EXPECT_EQ(saved().size(), 1);
    EXPECT_EQ(title(), QStringLiteral("Saved in Captures"));
}

TEST_F(FolderSaveTest, undoMovesTheFilesToTheTrashAndSaysWhatItDid)
{
    chooseCaptures();
    save({text, Payload::Text{QStringLiteral("and more")}});
    ASSERT_EQ(saved().size(), 2);
    const QUuid entry = history.entries().first().id;
    // A later send's entry must keep its outcome.
    history.add(Payload::Text{QStringLiteral("later")}, std::nullopt, QStringLiteral("Saved"));

    click(QStringLiteral("Undo"));
    EXPECT_TRUE(saved().isEmpty());
    EXPECT_EQ(title(), QStringLiteral("Moved 2 files to the Trash"));
    const QStringList trashed = QDir(trash() + QStringLiteral("/files")).entryList(QDir::Files);
    EXPECT_EQ(trashed.size(), 2);
    for (const QString& name : trashed)
        EXPECT_TRUE(QFile::exists(trash() + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo")))
            << name.toStdString();
    EXPECT_EQ(history.entries().value(0).outcome, QStringLiteral("Saved"));
    EXPECT_EQ(history.entries().value(1).id, entry);
    EXPECT_EQ(history.entries().value(1).outcome, QStringLiteral("Undone"));

    // Files the user already deleted: nothing is claimed, nothing is marked.
    save({text});
    QDir(captures()).removeRecursively();
    QDir().mkpath(captures());
    click(QStringLiteral("Undo"));
    EXPECT_EQ(title(), QStringLiteral("Nothing to move to the Trash"));
    EXPECT_EQ(history.entries().first().outcome, QStringLiteral("Saved"));
}

// Pictures of the save's results for a person to look at, in both looks.
TEST_F(FolderSaveTest, savesPicturesOfItsResults)
{
    registerBundledFonts();
    const QDir shots(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(shots.mkpath(QStringLiteral(".")));
    chooseCaptures();
    QImage chart(QSize(320, 200), QImage::Format_ARGB32);
    chart.fill(QColor(70, 110, 160));
    const Payload picture = Payload::Image{*encodePNG(chart), QSizeF(320, 200), QStringLiteral("Chart")};
    for (const Theme theme : {Theme::light, Theme::dark}) {
        preferences.setTheme(theme);
        const QString look = theme == Theme::light ? QStringLiteral("light") : QStringLiteral("dark");
        const auto shoot = [&](const QString& name) {
            ASSERT_TRUE(resultView());
            const QImage picture = flow.panels().result.panel()->grab().toImage();
            EXPECT_TRUE(picture.save(shots.filePath(name + look + QStringLiteral(".png"))));
        };
        save({picture, text});
        shoot(QStringLiteral("folder_saved_"));
        save({Payload::File{QUrl::fromLocalFile(folders.filePath(QStringLiteral("gone.pdf")))}});
        shoot(QStringLiteral("folder_not_saved_"));
        click(QStringLiteral("Choose another folder"));
    }
}

} // namespace
} // namespace quorvel::test
