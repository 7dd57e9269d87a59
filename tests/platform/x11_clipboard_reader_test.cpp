#include "platform/linux/x11/x11_pasteboard.h"
#include "support/bare_x_server.h"
#include "support/real_desktop.h"
#include "support/x11_test_client.h"

#include <gtest/gtest.h>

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
    std::chrono::milliseconds took{};
};

class X11ClipboardReaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (server.display().isEmpty())
            GTEST_SKIP() << "no Xvfb to run an X server";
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
    EXPECT_GE(reading.took, bound - 50ms);
    EXPECT_LT(reading.took, 3 * bound) << "five reads waited about a bound each";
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
    }
}

} // namespace
} // namespace quorvel
