#include "delivery/selection_copy.h"
#include "delivery/key_strokes.h"
#include "key_timeline.h"
#include "platform/key_codes.h"
#include "support/sim_desktop_test.h"

namespace quorvel::test {
namespace {

using PostedKind = sim::SimEventPoster::Posted::Kind;
const std::optional<std::optional<QString>> noText{std::optional<QString>()};
const Pasteboard::Contents usersPicture{{Pasteboard::pngType, QByteArray("png-bytes")},
                                        {Pasteboard::fileListType, QByteArray("file:///home/me/shot.png\r\n")}};

// The application in front answers the copy chord, after `copyDelay`, by putting `copied`
// on the clipboard, as an editor copies its selection.
class SelectionCopyTest : public SimDesktopTest {
protected:
    Timing timing{desktop.scheduler()};
    SelectionCopier copier{SelectionCopyServices{desktop.pasteboard(), desktop.textSelection(), desktop.eventPoster(),
                                                 desktop.scheduler(), desktop.apps(), timing}};
    RunningApplication editor = desktop.apps().launch(QStringLiteral("org.xfce.mousepad"), QStringLiteral("Mousepad"));
    std::optional<Pasteboard::Contents> copied = Pasteboard::Contents{{Pasteboard::textType, QByteArray("selected")}};
    Scheduler::Duration copyDelay = 0ms;
    QList<quint64> copyChordFlags;

    void SetUp() override
    {
        desktop.apps().bringToFront(editor.processIdentifier);
        desktop.clipboard().write(usersPicture);
        desktop.syntheticInput().onKeyEvent = [this](const sim::SimEventPoster::Posted& key) {
            if (key.kind != PostedKind::keyDown || key.keyCode != strokeKey::c)
                return;
            copyChordFlags.append(key.flags);
            if (copied)
                desktop.scheduler().after(copyDelay, [this] { desktop.clipboard().write(*copied); });
        };
    }

    std::optional<SelectionReading> readSelection(Scheduler::Duration wait = 3s)
    {
        std::optional<SelectionReading> result;
        copier.copySelectedText([&](const SelectionReading& read) { result = read; });
        advance(wait);
        return result;
    }

    std::optional<std::optional<QString>> copyText(Scheduler::Duration wait = 3s)
    {
        const auto read = readSelection(wait);
        return read ? std::optional(read->text) : std::nullopt;
    }
};

TEST_F(SelectionCopyTest, TheDesktopsSelectionIsTakenWithoutPressingAnything)
{
    desktop.selections().select(editor.processIdentifier, QStringLiteral("from the selection"));
    const qint64 before = desktop.clipboard().changeCount();

    EXPECT_EQ(copyText(), std::optional<QString>(QStringLiteral("from the selection")));
    EXPECT_TRUE(copyChordFlags.isEmpty());
    EXPECT_EQ(desktop.clipboard().changeCount(), before) << "the clipboard was not touched";

    // A selection another application holds is not the front one's: the copy chord decides.
    const auto other = desktop.apps().launch(QStringLiteral("org.gnome.gedit"));
    desktop.selections().select(other.processIdentifier, QStringLiteral("elsewhere"));
    EXPECT_EQ(copyText(), std::optional<QString>(QStringLiteral("selected")));
}

TEST_F(SelectionCopyTest, AnApplicationThatKeepsItsSelectionToItselfIsToldApartFromNothingSelected)
{
    // It holds the selection but never hands it over; its copy still works.
    desktop.selections().holdWithoutAnswering(editor.processIdentifier);
    auto read = readSelection();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, std::optional<QString>(QStringLiteral("selected")));
    EXPECT_FALSE(read->ownerSilent);

    // Its copy gives nothing either: it did not answer.
    copied.reset();
    read = readSelection();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, std::nullopt);
    EXPECT_TRUE(read->ownerSilent);

    // Nothing selected anywhere is no silence.
    desktop.selections().select(editor.processIdentifier, QString());
    read = readSelection();
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->ownerSilent);
}

TEST_F(SelectionCopyTest, TheCopyIsReadAndTheUsersClipboardPutBack)
{
    struct Case {
        const char* what;
        QString bundleID;
        quint64 chordFlags;
    };
    const Case cases[] = {
        {"an editor", QStringLiteral("org.xfce.mousepad"), keyFlag::command},
        {"a terminal", QStringLiteral("com.apple.Terminal"), keyFlag::command | keyFlag::shift},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        copyChordFlags.clear();
        const auto app = desktop.apps().launch(c.bundleID);
        desktop.apps().bringToFront(app.processIdentifier);
        copyDelay = 100ms;

        EXPECT_EQ(copyText(), std::optional<QString>(QStringLiteral("selected")));
        EXPECT_EQ(copyChordFlags, QList<quint64>{c.chordFlags}) << "Ctrl+C, Ctrl+Shift+C in a terminal";
        EXPECT_EQ(desktop.clipboard().contents(), usersPicture) << "both types of the user's item are back";
    }
}

TEST_F(SelectionCopyTest, NothingCopiedLeavesTheClipboardAloneAndALateCopyIsUndone)
{
    copied.reset();
    const qint64 before = desktop.clipboard().changeCount();
    EXPECT_EQ(copyText(), noText) << "no copy within the looks: no text";
    EXPECT_EQ(desktop.clipboard().changeCount(), before) << "and nothing rewritten";

    // The application copies after the looks have ended: the user's clipboard comes back.
    copied = Pasteboard::Contents{{Pasteboard::textType, QByteArray("late")}};
    copyDelay = 700ms;
    EXPECT_EQ(copyText(), noText);
    EXPECT_EQ(desktop.clipboard().contents(), usersPicture);

    // An empty clipboard is empty again afterwards.
    desktop.clipboard().clearContents();
    copyDelay = 0ms;
    EXPECT_EQ(copyText(), std::optional<QString>(QStringLiteral("late")));
    EXPECT_TRUE(desktop.clipboard().types().isEmpty());
}

TEST_F(SelectionCopyTest, HeldModifiersDelayTheCopyAndStopItWhenNeverLetGo)
{
    desktop.syntheticInput().holdModifiers(keyFlag::command | keyFlag::shift);
    desktop.scheduler().after(500ms, [this] { desktop.syntheticInput().holdModifiers(0); });
    const auto keys = keyTimeline(desktop, 1s, [this] { copier.copySelectedText([](const SelectionReading&) {}); });
    ASSERT_FALSE(keys.isEmpty());
    EXPECT_GE(keys.first().ms, 500) << "the chord waits until the keys are up";
    EXPECT_EQ(keys.first().flags, keyFlag::command) << "and carries no other modifier";

    // Held for good: pressing would make another shortcut, so nothing is pressed.
    copyChordFlags.clear();
    desktop.syntheticInput().holdModifiers(keyFlag::option);
    const qint64 before = desktop.clipboard().changeCount();
    EXPECT_EQ(copyText(5s), noText);
    EXPECT_TRUE(copyChordFlags.isEmpty());
    EXPECT_EQ(desktop.clipboard().changeCount(), before);
}

TEST_F(SelectionCopyTest, SelectedFilesComeAsLocalFileAddressesInOrder)
{
    struct Case {
        const char* what;
        QByteArray uriList;
        QList<QUrl> files;
    };
    const Case cases[] = {
        {"two files",
         "# copied\r\nfile:///home/me/a.png\r\nfile:///home/me/b%20c.txt\r\n",
         {QUrl::fromLocalFile(QStringLiteral("/home/me/a.png")),
          QUrl::fromLocalFile(QStringLiteral("/home/me/b c.txt"))}},
        {"a web address among them", "file:///home/me/a.png\r\nhttps://example.org/\r\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        copied = Pasteboard::Contents{{Pasteboard::fileListType, c.uriList}};
        std::optional<QList<QUrl>> files;
        copier.copySelection([&](QList<QUrl> urls) { files = urls; });
        advance(3s);
        EXPECT_EQ(files, std::optional<QList<QUrl>>(c.files));
        EXPECT_EQ(desktop.clipboard().contents(), usersPicture);
    }
}

} // namespace
} // namespace quorvel::test
