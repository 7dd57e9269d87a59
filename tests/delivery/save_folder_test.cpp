#include "delivery/save_folder.h"
#include "delivery/file_chooser.h"
#include "delivery/save_folder_checks.h"
#include "delivery/save_folder_picker.h"
#include "platform/defaults.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace quorvel {
namespace {

using namespace Qt::StringLiterals;

// A picker that shows nothing: it keeps what it was asked and answers when the test says.
struct PickerStandIn {
    QList<FolderPickerRequest> requests;
    std::function<void(std::optional<QString>)> pending;

    FolderPicker picker()
    {
        return [this](const FolderPickerRequest& request, std::function<void(std::optional<QString>)> done) {
            requests.append(request);
            pending = std::move(done);
        };
    }
    void answer(std::optional<QString> folder) { std::exchange(pending, nullptr)(std::move(folder)); }
};

// Runs a scope as an ordinary user, since the superuser may write anywhere.
class ScopedOrdinaryUser {
public:
    ScopedOrdinaryUser()
        : switched(::geteuid() == 0)
    {
        if (switched) {
            EXPECT_EQ(::seteuid(nobody), 0);
        }
    }
    ~ScopedOrdinaryUser()
    {
        if (switched) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    ScopedOrdinaryUser(const ScopedOrdinaryUser&) = delete;
    ScopedOrdinaryUser& operator=(const ScopedOrdinaryUser&) = delete;

private:
    static constexpr uid_t nobody = 65534;
    bool switched;
};

class SaveFolderTest : public testing::Test {
protected:
    QTemporaryDir root;
    std::unique_ptr<Defaults> store = std::make_unique<Defaults>(root.filePath(u"app.json"_s));
    PickerStandIn picker;

    QString makeFolder(const QString& relative) const
    {
        const QString path = QDir(root.path()).filePath(relative);
        EXPECT_TRUE(QDir().mkpath(path)) << path.toStdString();
        return path;
    }
    void storePath(const QString& path) { ASSERT_TRUE(store->set(SaveFolder::key(), path)); }
    std::optional<QString> openedPath() const
    {
        const auto opened = SaveFolder(*store, nullptr).open();
        return opened ? std::optional(opened->url.toLocalFile()) : std::nullopt;
    }
};

TEST_F(SaveFolderTest, opensOnlyAFolderThatIsThereAndOutsideEveryTrash)
{
    const QString homeTrash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Trash"_s;
    QDir().mkpath(homeTrash + u"/files/Old captures"_s);
    QFile(root.filePath(u"a file"_s)).open(QIODevice::WriteOnly);
    const QString trashedTarget = makeFolder(u"Volume/.Trash-1000/files/Captures"_s);
    QFile::link(trashedTarget, root.filePath(u"link to the trash"_s));
    const QString plain = makeFolder(u"Captures"_s);
    QFile::link(plain, root.filePath(u"link to captures"_s));

    struct Example {
        const char* what;
        std::optional<QVariant> stored;
        bool opens;
    };
    const QList<Example> examples = {
        {"nothing chosen yet", std::nullopt, false},
        {"a folder", plain, true},
        {"a link to a folder", root.filePath(u"link to captures"_s), true},
        {"a folder that is not there", root.filePath(u"Moved away"_s), false},
        {"a file in place of the folder", root.filePath(u"a file"_s), false},
        {"a relative path", u"Captures"_s, false},
        {"a value of another type", QVariant(QByteArray("bookmark")), false},
        {"the user's Trash", homeTrash + u"/files/Old captures"_s, false},
        {"the user's Trash itself", homeTrash, false},
        {"a volume's Trash of this user", trashedTarget, false},
        {"a volume's shared Trash", makeFolder(u"Stick/.Trash/1000/files/Captures"_s), false},
        {"a link into a Trash", root.filePath(u"link to the trash"_s), false},
        {"a name like a Trash's", makeFolder(u"Trash/.Trashy/.Trash-notes"_s), true},
    };
    for (const Example& example : examples) {
        if (example.stored)
            ASSERT_TRUE(store->set(SaveFolder::key(), *example.stored));
        else
            store->remove(SaveFolder::key());
        const auto opened = openedPath();
        EXPECT_EQ(opened.has_value(), example.opens) << example.what;
        if (opened) {
            EXPECT_EQ(*opened, example.stored->toString()) << example.what;
        }
    }
}

TEST_F(SaveFolderTest, aFolderThatMovedOrVanishedIsNoLongerOpened)
{
    const QString folder = makeFolder(u"Captures"_s);
    storePath(folder);
    ASSERT_EQ(openedPath(), folder);

    ASSERT_TRUE(QDir().rename(folder, root.filePath(u"Renamed"_s)));
    EXPECT_EQ(openedPath(), std::nullopt);
    EXPECT_EQ(SaveFolder(*store, nullptr).current(), std::nullopt) << "nothing to show either";
    EXPECT_TRUE(store->contains(SaveFolder::key())) << "the choice stays, so the picker can say it is gone";
}

TEST_F(SaveFolderTest, aFolderThatCannotBeWrittenIsRefused)
{
    // Reachable by an ordinary user, unlike the test run's private folders.
    QTemporaryDir shared(u"/tmp/quorvel-save-XXXXXX"_s);
    ASSERT_TRUE(QFile::setPermissions(shared.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    const QString readOnly = QDir(shared.path()).filePath(u"Read only"_s);
    const QString writable = QDir(shared.path()).filePath(u"Writable"_s);
    ASSERT_TRUE(QDir().mkpath(readOnly) && QDir().mkpath(writable));
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(writable).constData(), 0777), 0);

    ScopedOrdinaryUser user;
    EXPECT_FALSE(isUsableSaveFolder(readOnly));
    EXPECT_TRUE(isUsableSaveFolder(writable)) << "so the refusal above is for the permissions alone";
}

TEST_F(SaveFolderTest, creationShowsTheStoredFolderWhenItCanBeOpened)
{
    const QString folder = makeFolder(u"Captures"_s);
    EXPECT_EQ(SaveFolder(*store, nullptr).current(), std::nullopt);
    storePath(folder);
    EXPECT_EQ(SaveFolder(*store, nullptr).current(), QUrl::fromLocalFile(folder));
}

TEST_F(SaveFolderTest, aChosenFolderIsStoredShownAndOpenedAfterARestart)
{
    const QString folder = makeFolder(u"Captures"_s);
    SaveFolder saveFolder(*store, picker.picker());
    QSignalSpy changes(&saveFolder, &SaveFolder::currentChanged);
    std::optional<bool> chosen;

    saveFolder.chooseFolder(false, [&](bool result) { chosen = result; });
    ASSERT_EQ(picker.requests.size(), 1);
    EXPECT_EQ(picker.requests.first(),
              (FolderPickerRequest{u"Choose the folder where Quorvel saves what you capture"_s, u"Choose"_s,
                                   QDir::homePath()}))
        << "with no folder chosen yet, the picker opens at home";
    EXPECT_FALSE(chosen) << "the picker answers later";

    picker.answer(folder + u"/sub/.."_s);
    EXPECT_EQ(chosen, true);
    EXPECT_EQ(saveFolder.current(), QUrl::fromLocalFile(folder));
    EXPECT_EQ(changes.size(), 1);

    const Defaults reopened(store->filePath());
    EXPECT_EQ(reopened.text(SaveFolder::key()), folder);
    store = std::make_unique<Defaults>(store->filePath());
    EXPECT_EQ(openedPath(), folder);

    SaveFolder again(*store, picker.picker());
    again.chooseFolder(false, [](bool) {});
    EXPECT_EQ(picker.requests.last().startFolder, folder) << "the next choice opens in the current folder";
}

TEST_F(SaveFolderTest, aGoneFolderIsNamedAndNothingChangesWhenNoFolderComesBack)
{
    const QString before = makeFolder(u"Before"_s);
    storePath(before);
    auto saveFolder = std::make_unique<SaveFolder>(*store, picker.picker());
    QSignalSpy changes(saveFolder.get(), &SaveFolder::currentChanged);

    struct Example {
        const char* what;
        std::function<void()> answer;
    };
    const QList<Example> examples = {
        {"cancelled", [&] { picker.answer(std::nullopt); }},
        {"a relative path", [&] { picker.answer(u"Captures"_s); }},
        {"closed after the save folder went",
         [&] {
             saveFolder.reset();
             picker.answer(makeFolder(u"After"_s));
         }},
    };
    for (const Example& example : examples) {
        std::optional<bool> chosen;
        saveFolder->chooseFolder(true, [&](bool result) { chosen = result; });
        EXPECT_EQ(picker.requests.last().message, u"That folder isn't there anymore. Choose a folder to save in."_s);
        example.answer();
        EXPECT_EQ(chosen, false) << example.what;
        EXPECT_EQ(store->text(SaveFolder::key()), before) << example.what;
    }
    EXPECT_EQ(changes.size(), 0);
}

// Whether the dialog answered, and with what.
using DialogAnswer = std::optional<std::optional<QString>>;

// The real picker is Qt's own dialog; the offscreen platform lets it run unseen.
TEST_F(SaveFolderTest, theFolderDialogShowsOnlyFoldersAndGivesBackTheOneChosen)
{
    const QString folder = makeFolder(u"Captures"_s);
    const FolderPickerRequest request{u"Choose the folder where Quorvel saves what you capture"_s, u"Choose"_s, {}};
    const auto openDialog = [&](DialogAnswer& answer) -> QFileDialog* {
        folderDialogPicker()(request, [&](std::optional<QString> chosen) { answer = chosen; });
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    };

    DialogAnswer accepted;
    QFileDialog* dialog = openDialog(accepted);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), request.message);
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), u"Choose"_s);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
    EXPECT_FALSE(dialog->testOption(QFileDialog::ReadOnly)) << "the user may make a new folder";
    EXPECT_FALSE(dialog->isModal()) << "nothing else waits for it";
    EXPECT_FALSE(accepted);
    dialog->setDirectory(root.path());
    dialog->selectFile(folder);
    static_cast<QDialog*>(dialog)->accept();
    EXPECT_EQ(accepted, DialogAnswer(folder));

    // The last dialog was elsewhere; this one still opens where it was asked to.
    DialogAnswer cancelled;
    dialog = openDialog(cancelled);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir::home().canonicalPath());
    dialog->reject();
    EXPECT_EQ(cancelled, DialogAnswer(std::optional<QString>()));

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QFileDialog*>(window), nullptr) << "each dialog goes when it closes";
}

// A file dialog left alone opens wherever the process's last one was (the applications'
// folder, say); the files to send start at home.
TEST(FileChooserDialog, opensAtHomeWhereverTheLastDialogWas)
{
    QTemporaryDir elsewhere;
    QFileDialog earlier(nullptr, QString(), elsewhere.path());
    earlier.setDirectory(elsewhere.path());

    fileDialogChooser()({u"Choose files"_s, u"Choose"_s}, [](QList<QUrl>) {});
    QFileDialog* dialog = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<QFileDialog*>(window); found && found->isVisible())
            dialog = found;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir::home().canonicalPath());
    dialog->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace quorvel
