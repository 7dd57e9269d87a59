#include "platform/linux/x11/x11_pasteboard.h"
#include "platform/linux/x11/x11_primary_selection.h"
#include "support/bare_x_server.h"
#include "support/real_desktop.h"
#include "support/x11_test_client.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <atomic>
#include <thread>

namespace quorvel {
namespace {

using namespace std::chrono_literals;

// Every read the Send list's summary of the clipboard may make.
struct ClipboardReading {
    QStringList types;
    std::optional<QByteArray> files;
    std::optional<QByteArray> png;
    std::optional<QByteArray> tiff;
    std::optional<QString> text;
    bool ownerSilent = false;
    std::chrono::milliseconds took{};
};

class X11ClipboardReaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (server.display().isEmpty())
            QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "no Xvfb to run an X server";
        clipboard = X11Pasteboard::open(server.display());
        ASSERT_TRUE(clipboard);
    }

    // Reads on a thread of its own while this thread's loop turns, as the Send list does;
    // the loop serves the clipboard when this process owns it.
    ClipboardReading readElsewhere(std::chrono::milliseconds bound)
    {
        std::unique_ptr<PasteboardContents> reader = clipboard->readerForOtherThread(bound);
        ClipboardReading reading;
        std::atomic<bool> done = false;
        std::thread worker([&] {
            const auto start = std::chrono::steady_clock::now();
            reading.types = reader->types();
            reading.files = reader->data(Pasteboard::fileListType);
            reading.png = reader->data(Pasteboard::pngType);
            reading.tiff = reader->data(Pasteboard::tiffType);
            reading.text = reader->string();
            reading.ownerSilent = reader->ownerDidNotAnswer();
            reading.took =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            done = true;
        });
        const bool finished = test::RealDesktop::waitUntil([&] { return done.load(); }, 30s);
        worker.join();
        EXPECT_TRUE(finished);
        return reading;
    }

    test::BareXServer server;
    std::unique_ptr<X11Pasteboard> clipboard;
};

TEST_F(X11ClipboardReaderTest, anOwnerThatNeverAnswersCostsOneBoundForAllTheReads)
{
    // A client that takes the clipboard and never reads its events: a hung or stopped owner.
    test::X11TestClient hung(server.display());
    const xcb_window_t window = hung.create({0, 0, 10, 10});
    xcb_set_selection_owner(hung.connection, window, hung.atom("CLIPBOARD"), XCB_CURRENT_TIME);
    hung.sync();

    constexpr auto bound = 400ms;
    const ClipboardReading reading = readElsewhere(bound);
    EXPECT_TRUE(reading.types.isEmpty());
    EXPECT_FALSE(reading.png || reading.files || reading.tiff || reading.text);
    EXPECT_TRUE(reading.ownerSilent) << "nothing read is told apart from an empty clipboard";
    EXPECT_GE(reading.took, bound - 50ms);
    EXPECT_LT(reading.took, 3 * bound) << "five reads waited about a bound each";
}

TEST_F(X11ClipboardReaderTest, aSelectionOwnerThatNeverAnswersIsToldApartFromNoSelection)
{
    // The owner is a client of this process: the server tells its process by the connection.
    const auto ownerProcess = qint32(QCoreApplication::applicationPid());
    X11PrimarySelection selection(server.display());
    EXPECT_FALSE(selection.selectedText(ownerProcess).ownerSilent) << "no owner: nothing selected";

    test::X11TestClient hung(server.display());
    const xcb_window_t window = hung.create({0, 0, 10, 10});
    xcb_set_selection_owner(hung.connection, window, XCB_ATOM_PRIMARY, XCB_CURRENT_TIME);
    hung.sync();

    const SelectionReading reading = selection.selectedText(ownerProcess);
    EXPECT_EQ(reading.text, std::nullopt);
    EXPECT_TRUE(reading.ownerSilent);
}

TEST_F(X11ClipboardReaderTest, readsWhatAnotherClientOrThisProcessHolds)
{
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");
    const Pasteboard::Contents contents{{Pasteboard::textType, QByteArray("Zażółć")}, {Pasteboard::pngType, png}};
    const auto other = X11Pasteboard::open(server.display());
    ASSERT_TRUE(other);
    for (X11Pasteboard* owner : {other.get(), clipboard.get()}) {
        SCOPED_TRACE(owner == clipboard.get() ? "this process's own clipboard" : "another client");
        ASSERT_TRUE(owner->write(contents));
        const ClipboardReading reading = readElsewhere(2s);
        EXPECT_TRUE(reading.types.contains(Pasteboard::textType)) << reading.types.join(u' ').toStdString();
        EXPECT_TRUE(reading.types.contains(Pasteboard::pngType));
        EXPECT_EQ(reading.png, png);
        EXPECT_EQ(reading.text, QStringLiteral("Zażółć"));
        EXPECT_EQ(reading.files, std::nullopt);
        EXPECT_FALSE(reading.ownerSilent);
    }

    clipboard->clearContents();
    const ClipboardReading empty = readElsewhere(2s);
    EXPECT_TRUE(empty.types.isEmpty());
    EXPECT_FALSE(empty.ownerSilent) << "a clipboard without an owner is empty, not silent";
}

// What this process holds is read while its main thread, which serves the clipboard, is
// too busy to answer anyone.
TEST_F(X11ClipboardReaderTest, whatThisProcessHoldsIsReadWhileItsMainThreadIsBusy)
{
    ASSERT_TRUE(clipboard->write({{Pasteboard::textType, QByteArray("first words")}}));
    const std::unique_ptr<PasteboardContents> reader = clipboard->readerForOtherThread(500ms);
    std::optional<QString> text;
    bool silent = true;
    std::thread worker([&] {
        text = reader->string();
        silent = reader->ownerDidNotAnswer();
    });
    worker.join(); // no event loop turns meanwhile
    EXPECT_EQ(text, QStringLiteral("first words"));
    EXPECT_FALSE(silent);
}

// A content larger than the server lets one request carry (16 MB on Xvfb) goes in pieces,
// whole, to a reader of another connection and to another program.
TEST_F(X11ClipboardReaderTest, aContentLargerThanOneRequestArrivesWholeInPieces)
{
    QByteArray text(20 * 1024 * 1024, 'a');
    for (qsizetype at = 0; at < text.size(); at += 997)
        text[at] = char('0' + at % 10);
    const auto owner = X11Pasteboard::open(server.display());
    ASSERT_TRUE(owner);
    ASSERT_TRUE(owner->write({{Pasteboard::textType, text}}));

    const ClipboardReading reading = readElsewhere(20s);
    EXPECT_EQ(reading.text.value_or(QString()).size(), text.size());
    EXPECT_TRUE(reading.text == QString::fromUtf8(text)) << "the other connection's reader got it whole";

    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "xclip is not installed";
    QProcess xclip;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromUtf8(server.display()));
    xclip.setProcessEnvironment(environment);
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                 QStringLiteral("UTF8_STRING")});
    QByteArray received;
    // This thread serves the clipboard while xclip reads it.
    const bool ended = test::RealDesktop::waitUntil(
        [&] {
            received += xclip.readAllStandardOutput();
            return xclip.state() == QProcess::NotRunning;
        },
        30s);
    received += xclip.readAllStandardOutput();
    EXPECT_TRUE(ended);
    EXPECT_EQ(received.size(), text.size());
    EXPECT_TRUE(received == text) << "xclip got it whole";
}

} // namespace
} // namespace quorvel
