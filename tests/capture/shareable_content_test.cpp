#include "capture_test_fixture.h"

#include "support/translation_table.h"

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

class ShareableContentTest : public CaptureTest {
protected:
    // Prefetches and lets the request finish, so the order of requests is known.
    void prefetchAndWait()
    {
        const int before = pictures().shareableContentRequests();
        cache.prefetch();
        ASSERT_TRUE(eventually([&] { return pictures().shareableContentRequests() == before + 1; }));
    }
};

TEST_F(ShareableContentTest, aPrefetchServesOneReaderWithinTwentySeconds)
{
    struct Case {
        const char* name;
        Scheduler::Duration age;
        bool prefetchFails;
        int requestsAfterFirstRead;
    };
    for (const Case& c : {Case{"fresh", 19999ms, false, 1}, Case{"twenty seconds old", 20s, false, 2},
                          Case{"failed prefetch", 1s, true, 2}}) {
        SCOPED_TRACE(c.name);
        const int start = pictures().shareableContentRequests();
        if (c.prefetchFails)
            pictures().failNextShareableContent({QStringLiteral("busy")});
        prefetchAndWait();
        advance(c.age);
        const CaptureResult<ShareableContent> first = cache.read();
        ASSERT_TRUE(std::holds_alternative<ShareableContent>(first))
            << message(std::get<CaptureFailure>(first)).toStdString();
        EXPECT_EQ(std::get<ShareableContent>(first).displays.size(), 1);
        EXPECT_EQ(pictures().shareableContentRequests() - start, c.requestsAfterFirstRead);
        // The entry is gone after any read: the next reader asks afresh.
        EXPECT_TRUE(std::holds_alternative<ShareableContent>(cache.read()));
        EXPECT_EQ(pictures().shareableContentRequests() - start, c.requestsAfterFirstRead + 1);
    }
}

TEST_F(ShareableContentTest, aSecondPrefetchReplacesTheFirst)
{
    pictures().failNextShareableContent({QStringLiteral("first prefetch")});
    prefetchAndWait();
    prefetchAndWait();
    // The second prefetch's content serves: no fresh request follows.
    EXPECT_TRUE(std::holds_alternative<ShareableContent>(cache.read()));
    EXPECT_EQ(pictures().shareableContentRequests(), 2);
}

TEST_F(ShareableContentTest, aFailedFreshRequestIsPermissionDeniedOnlyWithoutAccess)
{
    pictures().failNextShareableContent({QStringLiteral("The window server did not answer.")});
    const CaptureResult<ShareableContent> withAccess = cache.read();
    ASSERT_TRUE(failureOf(withAccess));
    EXPECT_EQ(*failureOf(withAccess),
              CaptureFailure(ScreenCaptureError{QStringLiteral("The window server did not answer.")}));

    pictures().setAccess(false);
    const CaptureResult<ShareableContent> withoutAccess = cache.read();
    ASSERT_TRUE(failureOf(withoutAccess));
    EXPECT_EQ(*failureOf(withoutAccess), CaptureFailure(CaptureError::permissionDenied));
    EXPECT_EQ(message(*failureOf(withoutAccess)), QStringLiteral("Screen Recording is not allowed for Quorvel."));
}

TEST_F(ShareableContentTest, theDisplayFilterLeavesOutOwnWindowsUnlessPractising)
{
    const WindowInfo own = desktop.windows().open(editor, QRectF(10, 10, 300, 200));
    const WindowInfo other = desktop.windows().open(editor, QRectF(400, 10, 300, 200));
    ownNotCaptured = {own.number, 9999}; // a window that is not shareable is no part of the filter
    const ShareableContent content = std::get<ShareableContent>(cache.read());
    const ScreenInfo screen = desktop.screens().mainScreen();

    const DisplayFilter filter = std::get<DisplayFilter>(displayFilter(screen, content, context));
    EXPECT_EQ(filter.displayID, displayNumberOf(screen.name));
    EXPECT_EQ(filter.excludedWindowIDs, QList<quint32>{own.number});
    EXPECT_FALSE(filter.excludedWindowIDs.contains(other.number));

    practising = true;
    EXPECT_TRUE(std::get<DisplayFilter>(displayFilter(screen, content, context)).excludedWindowIDs.isEmpty());
}

TEST_F(ShareableContentTest, aScreenWithoutAShareableDisplayIsUnavailable)
{
    const ShareableContent content = std::get<ShareableContent>(cache.read());
    ScreenInfo unnamed = desktop.screens().mainScreen();
    unnamed.name.clear();
    EXPECT_FALSE(screenDisplayID(unnamed));
    ScreenInfo unplugged = desktop.screens().mainScreen();
    unplugged.name = QStringLiteral("Unplugged Display");
    for (const ScreenInfo& screen : {unnamed, unplugged}) {
        const CaptureResult<DisplayFilter> filter = displayFilter(screen, content, context);
        ASSERT_TRUE(failureOf(filter));
        EXPECT_EQ(*failureOf(filter), CaptureFailure(CaptureError::displayUnavailable));
    }
}

TEST(CaptureErrorTest, messagesAreTheEnglishTextsOrTheirTranslationsWithBoundWords)
{
    const QList<std::pair<CaptureError, QString>> english = {
        {CaptureError::displayUnavailable, QStringLiteral("That display is no longer available.")},
        {CaptureError::regionTooSmall, QStringLiteral("Select a larger area.")},
        {CaptureError::encodingFailed, QStringLiteral("The capture could not be saved as an image.")},
        {CaptureError::permissionDenied, QStringLiteral("Screen Recording is not allowed for Quorvel.")},
        {CaptureError::emptyRecording, QStringLiteral("The recording came out empty.")},
        {CaptureError::alreadyRecording, QStringLiteral("A recording is already running.")},
        {CaptureError::noWindow, QStringLiteral("That app has no open window.")},
    };
    for (const auto& [error, text] : english)
        EXPECT_EQ(message(error), text);

    ScopedTranslations polish({{QStringLiteral("Select a larger area."), QStringLiteral("Zaznacz w obszar")}});
    EXPECT_EQ(message(CaptureError::regionTooSmall), QStringLiteral("Zaznacz w\u00a0obszar"));
    EXPECT_EQ(message(CaptureFailure(ScreenCaptureError{QStringLiteral("as it came")})), QStringLiteral("as it came"));
}

} // namespace
} // namespace quorvel::test
