#include "home_fixture.h"

#include "capture/concealed_texts.h"
#include "delivery/pasteboard_items.h"
#include "hub/home/history_list_view.h"
#include "hub/home/history_row_text.h"
#include "hub/home/home_view.h"
#include "panels/controls/styled_button.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QSignalSpy>

namespace quorvel::test {
namespace {

class HistoryRowTest : public HomeFixture {
protected:
    ConcealedTexts concealed;
    PasteboardWriter pasteboard{desktop.clipboard(), desktop.scheduler(), concealed};

    std::unique_ptr<HomeView> makePage()
    {
        HomeModel::Actions wired = actions();
        // What the application connects: the clipboard as a send to it writes it.
        wired.copy = [this](const Payload& payload) { pasteboard.writePasteboard(payload, std::nullopt); };
        auto view =
            std::make_unique<HomeView>(new HomeModel(services(), wired, selection), thumbnails, ColorScheme::light);
        view->resize(900, 2000);
        view->show();
        return view;
    }

    // Moves the pointer over the row of `entry`.
    static void hoverRow(HistoryListView& list, const HistoryEntry& entry)
    {
        const QPointF point = list.rowRect(entry.id).center();
        ASSERT_FALSE(list.rowRect(entry.id).isEmpty());
        QMouseEvent move(QEvent::MouseMove, point, list.mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&list, &move);
        ASSERT_EQ(list.hoveredEntry().value_or(HistoryEntry{}).id, entry.id);
    }
};

TEST_F(HistoryRowTest, titleAndTrailingLineFollowWhatTheEntryHolds)
{
    const auto make = [&](const QString& kind, std::optional<QString> text, std::optional<QString> path,
                          std::optional<QStringList> paths, std::optional<QString> target, const QString& outcome) {
        HistoryEntry entry = sent(kind, 0);
        entry.detail = QStringLiteral("3 files");
        entry.text = std::move(text);
        entry.path = std::move(path);
        entry.paths = std::move(paths);
        entry.target = std::move(target);
        entry.outcome = outcome;
        return entry;
    };
    const QString claude = QStringLiteral("Claude");
    const struct {
        HistoryEntry entry;
        QString title;
        QString trailing;
    } cases[] = {
        {make(QStringLiteral("Text"), QStringLiteral("first line\nsecond line"), {}, {}, claude,
              QStringLiteral("Pasted")),
         QStringLiteral("first line  second line"), claude},
        {make(QStringLiteral("Files"), {}, {}, QStringList{QStringLiteral("/a"), QStringLiteral("/b")}, {},
              QStringLiteral("Copied")),
         QStringLiteral("3 files"), QStringLiteral("Copied")},
        {make(QStringLiteral("File"), {}, QStringLiteral("/home/ada/report.pdf"), {}, claude,
              QStringLiteral("Pasted and sent")),
         QStringLiteral("report.pdf"), QStringLiteral("Pasted and sent \u00B7 Claude")},
        {make(QStringLiteral("Screenshot"), {}, {}, {}, {}, QStringLiteral("Pasted")), QStringLiteral("Screenshot"),
         QString()},
        {make(QStringLiteral("Text"), QStringLiteral("a\r\nb\rc"), {}, {}, {}, QStringLiteral("Not pasted")),
         QStringLiteral("a  b  c"), QStringLiteral("Not pasted")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(historyRowTitle(c.entry), c.title) << c.entry.kind.toStdString();
        EXPECT_EQ(historyRowTrailingLine(c.entry), c.trailing) << c.entry.kind.toStdString();
    }
    EXPECT_TRUE(historyRowTime(sent(QStringLiteral("Text"), 0, QTime(14, 5))).startsWith(QStringLiteral("2:05")));
}

TEST_F(HistoryRowTest, hoverOffersCopyAndSendAgainOnlyWhileSomethingIsLeftToSend)
{
    history->add(Payload(Payload::Text{QStringLiteral("hello")}), QStringLiteral("Claude"), QStringLiteral("Pasted"));
    HistoryEntry gone = sent(QStringLiteral("Screenshot"), 0, QTime(9, 0));
    gone.path = HandoffsFolder::url().toLocalFile() + QStringLiteral("/missing.png");
    QList<HistoryEntry> entries = history->entries();
    entries.append(gone);
    openHistory(entries);
    auto page = makePage();
    HistoryListView& list = *page->historyList();
    EXPECT_FALSE(list.deleteButton()->isVisible()) << "no buttons before the pointer comes";

    hoverRow(list, history->entries().first());
    EXPECT_TRUE(list.copyButton()->isVisible());
    EXPECT_TRUE(list.sendAgainButton()->isVisible());
    EXPECT_TRUE(list.deleteButton()->isVisible());
    EXPECT_EQ(list.deleteButton()->accessibleName(), QStringLiteral("Delete"));
    // The three stand side by side at the row's end, inside it.
    const QRect row = list.rowRect(history->entries().first().id);
    EXPECT_TRUE(row.contains(list.deleteButton()->geometry())) << "the delete button has its size";
    EXPECT_GT(list.deleteButton()->width(), 10);
    EXPECT_LE(list.sendAgainButton()->geometry().right(), list.deleteButton()->x());
    EXPECT_LE(list.copyButton()->geometry().right(), list.sendAgainButton()->x());

    hoverRow(list, gone);
    EXPECT_FALSE(list.copyButton()->isVisible());
    EXPECT_FALSE(list.sendAgainButton()->isVisible());
    EXPECT_TRUE(list.deleteButton()->isVisible());

    list.sendAgainButton()->click(); // hidden buttons do nothing either
    EXPECT_TRUE(sentAgain.isEmpty());
}

TEST_F(HistoryRowTest, sendAgainHandsOverTheRebuiltPayload)
{
    history->add(Payload(Payload::Text{QStringLiteral("hello")}), QStringLiteral("Claude"), QStringLiteral("Pasted"));
    auto page = makePage();
    hoverRow(*page->historyList(), history->entries().first());
    page->historyList()->sendAgainButton()->click();
    ASSERT_EQ(sentAgain.size(), 1);
    const auto* text = std::get_if<Payload::Text>(&sentAgain.first().value());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, QStringLiteral("hello"));
}

TEST_F(HistoryRowTest, copyOfAScreenshotPutsThePictureOnTheClipboard)
{
    const QString picture = savedPicture(QStringLiteral("Shot"), QSize(64, 40));
    HistoryEntry shot = sent(QStringLiteral("Screenshot"), 0);
    shot.path = picture;
    HistoryEntry text = sent(QStringLiteral("Text"), 0, QTime(9, 0));
    text.text = QStringLiteral("words");
    openHistory({shot, text});
    auto page = makePage();

    hoverRow(*page->historyList(), shot);
    page->historyList()->copyButton()->click();
    const auto png = desktop.clipboard().data(Pasteboard::pngType);
    ASSERT_TRUE(png.has_value()) << "types: " << desktop.clipboard().types().join(u',').toStdString();
    EXPECT_EQ(QImage::fromData(*png).size(), QSize(64, 40));
    EXPECT_FALSE(desktop.clipboard().types().contains(Pasteboard::fileListType)) << "the picture, not its file";

    hoverRow(*page->historyList(), text);
    page->historyList()->copyButton()->click();
    EXPECT_EQ(desktop.clipboard().string(), QStringLiteral("words"));
}

TEST_F(HistoryRowTest, deleteRemovesTheRowAndOnlyTheHandoffsFileOfItsOwnPath)
{
    const QString own = savedPicture(QStringLiteral("Own"), QSize(20, 20));
    const QString listedA = savedPicture(QStringLiteral("A"), QSize(20, 20), Qt::red);
    const QString listedB = savedPicture(QStringLiteral("B"), QSize(20, 20), Qt::blue);
    HistoryEntry shot = sent(QStringLiteral("Screenshot"), 0);
    shot.path = own;
    HistoryEntry files = sent(QStringLiteral("Files"), 0, QTime(9, 0));
    files.paths = QStringList{listedA, listedB};
    openHistory({shot, files});
    auto page = makePage();
    HistoryListView& list = *page->historyList();

    hoverRow(list, files);
    list.deleteButton()->click();
    EXPECT_TRUE(list.rowRect(files.id).isEmpty()) << "the row goes at once";
    EXPECT_TRUE(QFileInfo::exists(listedA));
    EXPECT_TRUE(QFileInfo::exists(listedB));
    EXPECT_TRUE(QFileInfo::exists(own));

    hoverRow(list, shot);
    list.deleteButton()->click();
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_TRUE(history->entries().isEmpty());
    EXPECT_TRUE(page->historyNote()->isVisible());
}

TEST_F(HistoryRowTest, thumbnailsAreDecodedOnceSmallAndAFailureIsTriedAgain)
{
    const QString wide = savedPicture(QStringLiteral("Wide"), QSize(1200, 600));
    QSignalSpy loaded(&thumbnails, &ThumbnailCache::loaded);
    EXPECT_EQ(thumbnails.thumbnail(wide), std::nullopt);
    EXPECT_EQ(thumbnails.thumbnail(wide), std::nullopt) << "asked twice while it decodes";
    ASSERT_TRUE(loaded.wait(5000));
    thumbnails.waitForDecoding();
    QCoreApplication::processEvents();
    EXPECT_EQ(loaded.size(), 1) << "one decoding for both requests";
    const auto image = thumbnails.thumbnail(wide);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), QSize(120, 60));

    const QString later = HandoffsFolder::url().toLocalFile() + QStringLiteral("/Later.png");
    loaded.clear();
    EXPECT_EQ(thumbnails.thumbnail(later), std::nullopt);
    ASSERT_TRUE(loaded.wait(5000));
    EXPECT_TRUE(loaded.first().at(1).value<QImage>().isNull());
    QFile::copy(wide, later);
    loaded.clear();
    EXPECT_EQ(thumbnails.thumbnail(later), std::nullopt) << "the failure was not remembered";
    ASSERT_TRUE(loaded.wait(5000));
    EXPECT_EQ(thumbnails.thumbnail(later).value_or(QImage()).size(), QSize(120, 60));
}

} // namespace
} // namespace quorvel::test
