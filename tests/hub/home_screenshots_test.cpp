#include "home_fixture.h"
#include "saved_pictures.h"

#include "hub/home/history_list_view.h"
#include "hub/home/home_view.h"
#include "hub/hub_window.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace quorvel::test {
namespace {

// Pictures of the Home page in the main window, for a person to look at, and what each
// must show.
class HomeScreenshots : public HomeFixture {
protected:
    void fillHistory()
    {
        const QString claude = QStringLiteral("Claude");
        QList<HistoryEntry> entries;
        const auto add = [&](HistoryEntry entry) { entries.append(std::move(entry)); };
        HistoryEntry note = sent(QStringLiteral("Text"), 0, QTime(14, 32));
        note.text = QStringLiteral("Why does the parser drop the last line when the file has no newline at the end?");
        note.target = claude;
        add(note);
        HistoryEntry shot = sent(QStringLiteral("Screenshot"), 0, QTime(13, 5));
        shot.path = savedPicture(QStringLiteral("Screenshot 13.05"), QSize(1600, 1000), QColor(90, 140, 200));
        shot.target = QStringLiteral("ChatGPT");
        shot.outcome = QStringLiteral("Pasted and sent");
        add(shot);
        HistoryEntry copied = sent(QStringLiteral("Page"), 0, QTime(11, 48));
        copied.text = QStringLiteral("Release notes – https://example.org/notes");
        copied.outcome = QStringLiteral("Copied");
        add(copied);
        HistoryEntry tall = sent(QStringLiteral("Screenshot"), 1, QTime(17, 20));
        tall.path = savedPicture(QStringLiteral("Screenshot 17.20"), QSize(600, 1200), QColor(200, 120, 60));
        tall.target = claude;
        add(tall);
        HistoryEntry file = sent(QStringLiteral("File"), 1, QTime(9, 2));
        file.path = QStringLiteral("/home/ada/Documents/quarterly report.pdf");
        file.target = claude;
        file.outcome = QStringLiteral("Not pasted");
        add(file);
        HistoryEntry files = sent(QStringLiteral("Files"), 3, QTime(16, 45));
        files.paths = QStringList{QStringLiteral("/home/ada/a.txt"), QStringLiteral("/home/ada/b.txt")};
        files.detail = QStringLiteral("2 files");
        files.outcome = QStringLiteral("Saved");
        add(files);
        openHistory(entries);
    }

    void shoot(const QString& name, ColorScheme scheme, const std::function<void(HomeView&)>& arrange = {})
    {
        HubWindow hub;
        hub.setScheme(scheme);
        hub.setPageMaker(
            [&](SettingsTab) -> QWidget* { return new HomeView(makeModel().release(), thumbnails, scheme); });
        hub.show(SettingsTab::home);
        auto* page = static_cast<HomeView*>(hub.currentPage());
        ASSERT_NE(page, nullptr);
        if (arrange)
            arrange(*page);
        QCoreApplication::processEvents();
        hub.hubWindow()->grab(); // the rows in view ask for their pictures
        thumbnails.waitForDecoding();
        QCoreApplication::processEvents();
        pictures.keep(QStringLiteral("home-") + name, scheme, hub.hubWindow()->grab().toImage());
    }

    SavedPictures pictures;

    static void scrollToHistory(HomeView& page)
    {
        page.scrollArea()->widget()->adjustSize();
        QCoreApplication::processEvents();
        page.scrollArea()->verticalScrollBar()->setValue(page.scrollArea()->verticalScrollBar()->maximum());
    }
};

TEST_F(HomeScreenshots, emptyFullAndSearchingInBothLooks)
{
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        openHistory({});
        desktop.privacy().setStatus(Permissions::Pane::accessibility, Permissions::Status::denied);
        shoot(QStringLiteral("empty"), scheme);
        desktop.privacy().setStatus(Permissions::Pane::accessibility, Permissions::Status::granted);
        fillHistory();
        shoot(QStringLiteral("full"), scheme);
        shoot(QStringLiteral("full-history"), scheme, scrollToHistory);
        shoot(QStringLiteral("searching"), scheme, [](HomeView& page) {
            page.searchField()->setText(QStringLiteral("screenshot"));
            scrollToHistory(page);
            // The pointer over the first row shows its buttons.
            HistoryListView& list = *page.historyList();
            const QPointF point(list.width() / 2.0, HistoryListView::rowHeight + 4);
            QMouseEvent move(QEvent::MouseMove, point, list.mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(&list, &move);
        });
        shoot(QStringLiteral("no-match"), scheme, [](HomeView& page) {
            page.searchField()->setText(QStringLiteral("nothing like it"));
            scrollToHistory(page);
        });
    }
    pictures.expectBothLooksDrawn();
    pictures.expectDiffer(QStringLiteral("home-empty"), QStringLiteral("home-full"));
    pictures.expectDiffer(QStringLiteral("home-full"), QStringLiteral("home-full-history"));
    pictures.expectDiffer(QStringLiteral("home-full-history"), QStringLiteral("home-searching"));
    pictures.expectDiffer(QStringLiteral("home-searching"), QStringLiteral("home-no-match"));
}

} // namespace
} // namespace quorvel::test
