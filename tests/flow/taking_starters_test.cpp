#include "capture_starter_fixture.h"
#include "delivery/key_strokes.h"
#include "delivery/save_folder.h"
#include "delivery/selection_copy.h"
#include "flow/clipboard_starter.h"
#include "flow/file_starter.h"
#include "flow/page_starter.h"
#include "flow/selection_starter.h"
#include "model/file_names.h"
#include "platform/background_queue.h"
#include "platform/sim/sim_browser_scripting.h"
#include "platform/sim/sim_event_poster.h"
#include "sendlist/palette_model.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace quorvel::test {
namespace {

const QString chromeBrowserID = QStringLiteral("com.google.Chrome");
const QString fileManagerID = QStringLiteral("org.example.files");

QString sentText(const std::optional<Payload>& payload)
{
    if (!payload)
        return QStringLiteral("(nothing)");
    if (const auto* text = std::get_if<Payload::Text>(&payload->value()))
        return text->text;
    if (const auto* link = std::get_if<Payload::Link>(&payload->value()))
        return QStringLiteral("link %1 | %2").arg(link->title, link->url);
    if (const auto* video = std::get_if<Payload::Video>(&payload->value()))
        return QStringLiteral("video %1%2")
            .arg(video->url.toLocalFile(), video->ownedByApp ? QStringLiteral(" (ours)") : QString());
    if (const auto* file = std::get_if<Payload::File>(&payload->value()))
        return QStringLiteral("file ") + file->url.toLocalFile();
    if (const auto* several = std::get_if<Payload::Files>(&payload->value())) {
        QStringList paths;
        for (const QUrl& url : several->urls)
            paths.append(url.toLocalFile());
        return QStringLiteral("files ") + paths.join(QLatin1Char(' '));
    }
    return QStringLiteral("(picture)");
}

// The starters that take what the user already has, on the simulated desktop: the editor
// in front, Claude as the usual agent, accessibility allowed. A file chooser that the
// test answers stands in for the dialog.
class TakingStartersTest : public CaptureStarterTest {
protected:
    TakingStartersTest()
    {
        desktop.privacy().setStatus(Permissions::Pane::accessibility, Permissions::Status::granted);
        selection.connectTo(connected);
        page.connectTo(connected);
        clipboard.connectTo(connected);
        files.connectTo(connected);
        flow.setStarters(connected);
        // The application in front copies what the test says it holds.
        desktop.syntheticInput().onKeyEvent = [this](const sim::SimEventPoster::Posted& key) {
            if (key.kind == sim::SimEventPoster::Posted::Kind::keyDown && key.keyCode == strokeKey::c && copied)
                desktop.clipboard().write(*copied);
        };
    }

    // The focused text area of the editor, with `selected` selected in it.
    void selectInEditor(const QString& selected)
    {
        sim::SimAccessibility& tree = desktop.axTree();
        const AXElement window =
            tree.addWindow(editor.processIdentifier, QStringLiteral("notes.txt"), QRectF(100, 100, 600, 400));
        const AXElement area = tree.addChild(window, QStringLiteral("AXTextArea"), QRectF(110, 130, 580, 360));
        tree.script(tree.applicationElement(editor.processIdentifier), QStringLiteral("AXFocusedUIElement"), area);
        tree.script(area, QStringLiteral("AXSelectedText"), selected);
    }

    RunningApplication startBrowser()
    {
        const RunningApplication browser = desktop.apps().launch(chromeBrowserID, QStringLiteral("Chrome"));
        desktop.apps().bringToFront(browser.processIdentifier);
        return browser;
    }

    // The text of the result panel shown, title and message.
    QString shownResult()
    {
        if (!resultView())
            return QStringLiteral("(no panel)");
        return resultView()->fields().title + QStringLiteral(" / ") +
            resultView()->fields().message.value_or(QString());
    }

    std::optional<Pasteboard::Contents> copied;
    SaveFolder saveFolder{desktop.defaults(), [](const FolderPickerRequest&, auto done) { done(std::nullopt); }};
    QList<FileChooserRequest> chooserRequests;
    std::function<void(QList<QUrl>)> answerChooser;

    SelectionCopier copier{SelectionCopyServices{desktop.pasteboard(), desktop.textSelection(), desktop.eventPoster(),
                                                 desktop.scheduler(), desktop.workspace(), timing}};
    SelectionStarter selection{flow, desktop, copier};
    PageStarter page{flow, desktop};
    ClipboardStarter clipboard{flow, desktop, concealed};
    FileStarter files{flow, desktop, copier, [this](const FileChooserRequest& request, auto done) {
                          chooserRequests.append(request);
                          answerChooser = std::move(done);
                      }};
};

TEST(SelectionStarter, quotesTheSelectionAboveThePageTitleAndAddress)
{
    const struct {
        const char* what;
        QString selection, title, url, quoted;
    } cases[] = {
        {"one word", QStringLiteral("abc"), QStringLiteral("T"), QStringLiteral("u"),
         QStringLiteral("\u201C"
                        "abc"
                        "\u201D\n\nT\nu")},
        {"lines and placeholders stay as they are", QStringLiteral("a %1\nb"), QStringLiteral("Docs — Site"),
         QStringLiteral("https://example.org/a?b=%20"),
         QStringLiteral("\u201C"
                        "a %1\nb"
                        "\u201D\n\nDocs — Site\nhttps://example.org/a?b=%20")},
        {"an untitled page", QStringLiteral("x"), QString(), QStringLiteral("https://example.org/"),
         QStringLiteral("\u201C"
                        "x"
                        "\u201D\n\n\nhttps://example.org/")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SelectionStarter::quotedSelection(c.selection, c.title, c.url), c.quoted);
    }
}

TEST_F(TakingStartersTest, sendsTheSelectionReadThroughAccessibilityOrTheDesktopsSelection)
{
    selectInEditor(QStringLiteral("  from the text area\n"));
    runAction(AppAction::selection);
    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(calls, QStringList{QStringLiteral("handOff(Claude, send on)")});
    EXPECT_EQ(sentText(delivered), QStringLiteral("from the text area")) << "trimmed at both ends";

    // Nothing selected in the focused element: the copier takes the desktop's selection.
    calls.clear();
    selectInEditor(QString());
    desktop.selections().select(editor.processIdentifier, QStringLiteral("from the selection"));
    runAction(AppAction::selection);
    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(sentText(delivered), QStringLiteral("from the selection"));
}

TEST_F(TakingStartersTest, aBlankOrMissingSelectionOrNoAccessibilityIsTold)
{
    const struct {
        const char* what;
        std::function<void()> arrange;
        QString shown;
    } cases[] = {
        {"only spaces and line breaks", [this] { selectInEditor(QStringLiteral(" \n\t ")); },
         QStringLiteral("Nothing selected / Select some text in Editor first.")},
        {"no other application in front",
         [this] { desktop.apps().bringToFront(desktop.workspace().currentApplication().processIdentifier); },
         QStringLiteral("Nothing selected / Select some text in another app first.")},
        {"the editor holds a selection it never hands over, and copies nothing",
         [this] {
             selectInEditor(QString());
             desktop.selections().holdWithoutAnswering(editor.processIdentifier);
         },
         QStringLiteral("No answer from Editor / It didn't hand over the selected text. Try again once it responds.")},
        {"accessibility not allowed",
         [this] { desktop.privacy().setStatus(Permissions::Pane::accessibility, Permissions::Status::denied); },
         QStringLiteral("Quorvel can't read the selection yet / It needs Accessibility, the same permission it uses "
                        "to paste.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        runAction(AppAction::selectionWithLink);
        advance(3s); // the copier's wait for a copy, where it comes to that
        ASSERT_TRUE(waitForCall());
        EXPECT_EQ(shownResult(), c.shown);
        EXPECT_TRUE(calls.isEmpty()) << "nothing is sent";
        flow.closeResult();
        desktop.privacy().setStatus(Permissions::Pane::accessibility, Permissions::Status::granted);
        desktop.apps().bringToFront(editor.processIdentifier);
    }
}

TEST_F(TakingStartersTest, theSelectionWithItsLinkQuotesThePageOrGoesAloneWithoutAWord)
{
    const RunningApplication browser = startBrowser();
    desktop.browsers().setFrontTab(chromeBrowserID, QStringLiteral("Example Domain"),
                                   QStringLiteral("https://example.com/"));
    desktop.selections().select(browser.processIdentifier, QStringLiteral(" the selected words "));

    // The browser has not allowed reading its page: the words go alone and no panel shows.
    runAction(AppAction::selectionWithLink);
    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(sentText(delivered), QStringLiteral("the selected words"));
    EXPECT_FALSE(resultView());

    calls.clear();
    desktop.browsers().setAutomationAllowed(chromeBrowserID, true);
    runAction(AppAction::selectionWithLink);
    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(sentText(delivered),
              QStringLiteral("\u201C"
                             "the selected words"
                             "\u201D\n\nExample Domain\nhttps://example.com/"));

    // Outside a browser the link is not looked for.
    calls.clear();
    desktop.apps().bringToFront(editor.processIdentifier);
    desktop.selections().select(editor.processIdentifier, QStringLiteral("plain"));
    const int queries = int(desktop.browsers().queries().size());
    runAction(AppAction::selectionWithLink);
    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(sentText(delivered), QStringLiteral("plain"));
    EXPECT_EQ(desktop.browsers().queries().size(), queries);
}

TEST_F(TakingStartersTest, thePageGoesAsALinkOrItsProblemIsTold)
{
    const struct {
        const char* what;
        std::function<void()> arrange;
        QString sent;
        QString shown;
    } cases[] = {
        {"the front tab",
         [this] {
             startBrowser();
             desktop.browsers().setAutomationAllowed(chromeBrowserID, true);
             desktop.browsers().setFrontTab(chromeBrowserID, QStringLiteral("Docs"),
                                            QStringLiteral("https://example.org/d"));
         },
         QStringLiteral("link Docs | https://example.org/d"), QStringLiteral("(no panel)")},
        {"reading the page not allowed",
         [this] {
             startBrowser();
             desktop.browsers().setAutomationAllowed(chromeBrowserID, false);
             desktop.browsers().setFrontTab(chromeBrowserID, QStringLiteral("Docs"),
                                            QStringLiteral("https://example.org/d"));
         },
         QStringLiteral("(nothing)"),
         QStringLiteral("Allow Quorvel to read the page address / Your desktop asks once per browser. Turn it on "
                        "under Automation in Settings.")},
        {"a browser without a page",
         [this] {
             startBrowser();
             desktop.browsers().setAutomationAllowed(chromeBrowserID, true);
             desktop.browsers().closeWindows(chromeBrowserID);
         },
         QStringLiteral("(nothing)"), QStringLiteral("No page found / That browser has no open page.")},
        {"not a browser", [] {}, QStringLiteral("(nothing)"),
         QStringLiteral("That isn't a browser / Open a page in Firefox, Chrome, Chromium, Brave or Edge, then press "
                        "the shortcut there.")},
        {"nothing in front",
         [this] { desktop.apps().bringToFront(desktop.workspace().currentApplication().processIdentifier); },
         QStringLiteral("(nothing)"), QStringLiteral("No web page / Open a page in your browser first.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        delivered.reset();
        c.arrange();
        runAction(AppAction::page);
        ASSERT_TRUE(waitForCall());
        EXPECT_EQ(sentText(delivered), c.sent);
        EXPECT_EQ(shownResult(), c.shown);
        flow.closeResult();
        desktop.apps().bringToFront(editor.processIdentifier);
    }
}

TEST_F(TakingStartersTest, aPageReadThatComesBackAfterTheStarterIsGoneIsDropped)
{
    startBrowser();
    desktop.browsers().setAutomationAllowed(chromeBrowserID, true);
    desktop.browsers().setFrontTab(chromeBrowserID, QStringLiteral("Docs"), QStringLiteral("https://example.org/d"));
    auto late = std::make_unique<PageStarter>(flow, desktop);
    late->takePage();
    late.reset();
    backgroundPool().waitForDone();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(resultView());
}

TEST_F(TakingStartersTest, theClipboardIsSentAndAConcealedTextIsPrivateFromThenOn)
{
    desktop.clipboard().write({{Pasteboard::textType, QByteArray("hunter2-secret")},
                               {QStringLiteral("x-kde-passwordManagerHint"), QByteArray("secret")}});
    runAction(AppAction::clipboard);
    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(sentText(delivered), QStringLiteral("hunter2-secret"));
    EXPECT_TRUE(concealed.contains(QStringLiteral("hunter2-secret")));

    // Selected later somewhere else, the same words show as private in the Send list.
    const auto list = PaletteModel::make(
        PaletteModel::Services{preferences, desktop.defaults(), registry, targets, concealed, saveFolder, {}}, editor,
        0);
    list->applySelection(QStringLiteral("hunter2-secret"));
    EXPECT_TRUE(list->selectionIsPrivate());

    desktop.clipboard().write({{Pasteboard::textType, QByteArray("plain words")}});
    calls.clear();
    runAction(AppAction::clipboard);
    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(sentText(delivered), QStringLiteral("plain words"));
    EXPECT_FALSE(concealed.contains(QStringLiteral("plain words")));
}

TEST_F(TakingStartersTest, aPictureOnTheClipboardIsNamedAndAnEmptyClipboardIsTold)
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    desktop.clipboard().write({{Pasteboard::pngType, png}});
    const QDateTime now = desktop.scheduler().currentDateTime();
    runAction(AppAction::clipboard);
    ASSERT_TRUE(waitForCall());
    ASSERT_TRUE(delivered && std::holds_alternative<Payload::Image>(delivered->value()));
    EXPECT_EQ(std::get<Payload::Image>(delivered->value()).name, QStringLiteral("Quorvel ") + fileNameDate(now));

    calls.clear();
    desktop.clipboard().clearContents();
    runAction(AppAction::clipboard);
    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(shownResult(), QStringLiteral("The clipboard is empty / Copy something first."));
    EXPECT_TRUE(calls.isEmpty());
}

// An application that holds the clipboard and never answers is not an empty clipboard.
TEST_F(TakingStartersTest, aClipboardWhoseOwnerNeverAnswersIsToldAsSuch)
{
    desktop.clipboard().write({{Pasteboard::textType, QByteArray("held, never handed over")}});
    desktop.clipboard().setOwnerAnswers(false);
    runAction(AppAction::clipboard);
    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(shownResult(),
              QStringLiteral("No answer from the clipboard / The app that holds the clipboard didn't "
                             "answer. Copy again, then try once more."));
    EXPECT_TRUE(calls.isEmpty());
}

TEST(FileStarter, handsOverOneFileByItsTypeAndSeveralAsOneFilesPayload)
{
    const QUrl movie = QUrl::fromLocalFile(QStringLiteral("/home/me/clip.mov"));
    const QUrl picture = QUrl::fromLocalFile(QStringLiteral("/home/me/shot.png"));
    const QUrl bare = QUrl::fromLocalFile(QStringLiteral("/home/me/Makefile"));
    const struct {
        const char* what;
        QList<QUrl> files;
        QString payload;
    } cases[] = {
        {"a movie", {movie}, QStringLiteral("video /home/me/clip.mov")},
        {"a picture", {picture}, QStringLiteral("file /home/me/shot.png")},
        {"no extension", {bare}, QStringLiteral("file /home/me/Makefile")},
        {"several, a movie among them, in their order",
         {picture, movie, bare},
         QStringLiteral("files /home/me/shot.png /home/me/clip.mov /home/me/Makefile")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sentText(FileStarter::filesPayload(c.files)), c.payload);
    }
}

TEST_F(TakingStartersTest, theFileManagersSelectionGoesAtOnceElseTheChooserOpens)
{
    // A file manager known only by the categories of the desktop entry it runs from.
    QTemporaryDir entries;
    const QString entryPath = entries.filePath(QStringLiteral("org.example.files.desktop"));
    QFile entry(entryPath);
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Files\nExec=files\nCategories=System;FileManager;\n");
    entry.close();
    RunningApplication manager;
    manager.bundleIdentifier = fileManagerID;
    manager.localizedName = QStringLiteral("Files");
    manager.processIdentifier = 777;
    manager.bundlePath = entryPath;
    desktop.apps().launch(manager);
    desktop.apps().bringToFront(manager.processIdentifier);
    copied = Pasteboard::Contents{{Pasteboard::fileListType, QByteArray("file:///home/me/clip.mp4\r\n")}};
    runAction(AppAction::file);
    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(sentText(delivered), QStringLiteral("video /home/me/clip.mp4"));
    EXPECT_TRUE(chooserRequests.isEmpty()) << "no chooser";

    // Nothing selected there: the chooser opens.
    calls.clear();
    copied.reset();
    runAction(AppAction::file);
    advance(3s); // the copier's wait for a copy that never comes
    ASSERT_TRUE(waitUntil([this] { return !chooserRequests.isEmpty(); }));
    EXPECT_EQ(chooserRequests,
              (QList<FileChooserRequest>{
                  {QStringLiteral("Choose files or a video to hand to your agent"), QStringLiteral("Choose")}}));
    const QList<QUrl> three{QUrl::fromLocalFile(QStringLiteral("/a/1.txt")),
                            QUrl::fromLocalFile(QStringLiteral("/a/2.png")),
                            QUrl::fromLocalFile(QStringLiteral("/a/3"))};
    answerChooser(three);
    EXPECT_EQ(sentText(delivered), QStringLiteral("files /a/1.txt /a/2.png /a/3"));
    EXPECT_FALSE(files.isChooserOpen());
}

TEST_F(TakingStartersTest, aSecondFileActionWhileTheChooserIsOpenDoesNothing)
{
    runAction(AppAction::file);
    ASSERT_EQ(chooserRequests.size(), 1);
    auto first = answerChooser;
    // Again from a key, from a row of the list and as the spoken command would.
    runAction(AppAction::file);
    files.takeFiles();
    files.showFileChooser(editor);
    EXPECT_EQ(chooserRequests.size(), 1) << "one chooser";

    // Cancelled: nothing is sent and the editor is asked to the front again.
    const int requestsBefore = int(desktop.apps().activationRequests().size());
    first({});
    EXPECT_TRUE(calls.isEmpty());
    ASSERT_EQ(desktop.apps().activationRequests().size(), requestsBefore + 1);
    EXPECT_EQ(desktop.apps().activationRequests().last().processIdentifier, editor.processIdentifier);

    // Once it is closed, the next file action opens one again.
    runAction(AppAction::file);
    EXPECT_EQ(chooserRequests.size(), 2);
}

} // namespace
} // namespace quorvel::test
