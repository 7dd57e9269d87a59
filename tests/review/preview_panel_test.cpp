#include "delivery/save_folder.h"
#include "panels/dropdown/dropdown_list.h"
#include "panels/panel/floating_panel.h"
#include "panels/panel/panel_chrome.h"
#include "panels/panel/tip_center.h"
#include "platform/sim/sim_video_player.h"
#include "platform/sim/sim_video_probe.h"
#include "review/preview/preview_model.h"
#include "review/preview/preview_view.h"
#include "review/video/video_review.h"
#include "support/sim_desktop_test.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace quorvel::test {
namespace {

AgentTarget agent(const QString& name, bool terminal = false)
{
    return AgentTarget{QStringLiteral("org.example.") + name.toLower(), name, terminal, std::nullopt, std::nullopt};
}

const AgentTarget chat = agent(QStringLiteral("Chat"));
const AgentTarget helper = agent(QStringLiteral("Helper"));
const AgentTarget shell = agent(QStringLiteral("Shell"), true);

QImage capturePicture(int width = 800, int height = 500)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(70, 110, 160));
    QPainter painter(&image);
    painter.fillRect(QRect(width / 10, height / 10, width / 2, height / 8), QColor(240, 240, 240));
    painter.fillRect(QRect(width / 10, height / 3, width * 8 / 10, height / 2), QColor(250, 250, 250));
    return image;
}

struct Handed {
    QString what; // "paste", "paste and send", "save", "copy", "cancel", "mark up"
    std::optional<AgentTarget> target;
    std::optional<Payload> payload;
};

class PreviewPanelTest : public SimDesktopTest {
protected:
    PreviewPanelTest() { desktop.movies().addMovie(movieFile, {2.0, {capturePicture(640, 360)}}); }

    std::unique_ptr<PreviewModel> makeModel(Payload payload, const std::optional<AgentTarget>& target,
                                            QList<AgentTarget> choices = {chat, helper, shell})
    {
        PreviewModel::Services services{
            std::move(choices),
            [this](const Payload& item) { return item.summary(desktop.movies()); },
            [](const Payload& item) -> std::optional<QImage> {
                if (std::holds_alternative<Payload::Image>(item.value()) ||
                    std::holds_alternative<Payload::Video>(item.value()))
                    return capturePicture();
                return std::nullopt;
            },
            {players, desktop.scheduler(), desktop.movies(), [](std::function<void()> work) { work(); }}};
        auto model = std::make_unique<PreviewModel>(std::move(payload), target, services);
        QCoreApplication::sendPostedEvents();
        return model;
    }

    std::unique_ptr<FloatingPanel> show(PreviewModel& model, ColorScheme scheme = ColorScheme::light,
                                        bool withSave = true)
    {
        PreviewView::Fields fields{
            model,
            [this](const std::optional<AgentTarget>& target, const Payload& payload, bool send) {
                handed.append({send ? QStringLiteral("paste and send") : QStringLiteral("paste"), target, payload});
            },
            nullptr,
            [this] {
                handed.append({QStringLiteral("mark up"), {}, {}});
            },
            [this](const Payload& payload) {
                handed.append({QStringLiteral("copy"), {}, payload});
            },
            [this] {
                handed.append({QStringLiteral("cancel"), {}, {}});
            },
            saveFolder};
        if (withSave)
            fields.onSave = [this](const Payload& payload) { handed.append({QStringLiteral("save"), {}, payload}); };
        PreviewView::Services services{
            list,
            desktop.screens(),
            tips,
            scheme,
            [](const AgentTarget& target) { return target.name != QStringLiteral("Helper"); },
            [](const AgentTarget&) { return QImage(); },
            [](const QString& text) { return text.startsWith(QStringLiteral("secret")); }};
        auto panel = std::make_unique<FloatingPanel>(desktop.screens(), scheme,
                                                     new PanelChrome(new PreviewView(fields, services)));
        panel->centerOnScreen(false);
        return panel;
    }

    static PreviewView* viewOf(const FloatingPanel& panel) { return panel.content()->findChild<PreviewView*>(); }

    static void press(QWidget* view, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(view, &event);
    }

    void setFolder()
    {
        chooserAnswer = true;
        saveFolder.chooseFolder(false, [](bool) {});
        chooserAnswer.reset();
    }

    const QString movieFile = QStringLiteral("/movies/Quorvel Recording.mp4");
    sim::SimVideoPlayers players{desktop.scheduler(), desktop.movies()};
    TipCenter tips{desktop.scheduler(), desktop.screens(), [] { return ColorScheme::light; }};
    DropdownList list{desktop.screens(), desktop.scheduler(), desktop.inputMonitor(),
                      [] { return ColorScheme::light; }};
    QTemporaryDir folders;
    std::optional<bool> chooserAnswer;
    std::function<void(bool)> pendingChooser;
    int chooserOpened = 0;
    SaveFolder saveFolder{desktop.defaults(),
                          [this](const FolderPickerRequest&, std::function<void(std::optional<QString>)> done) {
                              ++chooserOpened;
                              if (chooserAnswer)
                                  done(*chooserAnswer ? std::optional(folders.path()) : std::nullopt);
                              else
                                  pendingChooser = [this, done](bool chosen) {
                                      done(chosen ? std::optional(folders.path()) : std::nullopt);
                                  };
                          }};
    QList<Handed> handed;
};

TEST_F(PreviewPanelTest, theDestinationDecidesTheButtons)
{
    const struct {
        const char* name;
        std::optional<QString> target;
        bool folderSet;
        PreviewButtons expected; // markUp, pasteAndSend, save, saveEnabled, paste, pasteEnabled
    } cases[] = {
        {"an agent", chat.id(), false, {true, true, false, false, true, true}},
        {"a terminal", shell.id(), false, {true, false, false, false, true, true}},
        {"nothing chosen", std::nullopt, false, {true, false, false, false, true, false}},
        {"an agent no longer offered",
         QStringLiteral("org.example.gone"),
         false,
         {true, false, false, false, true, false}},
        {"the folder, set", saveInFolderTargetID, true, {true, false, true, true, false, false}},
        {"the folder, not set", saveInFolderTargetID, false, {true, false, true, false, false, false}},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        const auto model = makeModel(Payload::Image{QByteArray("png"), QSizeF(800, 500), std::nullopt}, chat);
        if (example.target != model->targetID()) {
            chooserAnswer.reset(); // a chooser left open
            model->chooseTarget(example.target, saveFolder);
        }
        EXPECT_EQ(previewButtons(*model, example.folderSet, true, true), example.expected);
    }
}

TEST_F(PreviewPanelTest, aCancelledFolderChooserGoesBackToTheAgentBefore)
{
    for (const bool withTarget : {true, false}) {
        SCOPED_TRACE(withTarget);
        const auto model =
            makeModel(Payload::Text{QStringLiteral("hello")}, withTarget ? std::optional(chat) : std::nullopt);
        model->chooseTarget(helper.id(), saveFolder);
        EXPECT_EQ(model->lastAgentID(), helper.id());
        if (!withTarget)
            model->chooseTarget(std::nullopt, saveFolder);
        model->chooseTarget(saveInFolderTargetID, saveFolder);
        EXPECT_TRUE(model->savesToFolder()) << "while the chooser is open";
        EXPECT_EQ(model->lastAgentID(), withTarget ? std::optional(helper.id()) : std::nullopt);
        ASSERT_TRUE(pendingChooser);
        std::exchange(pendingChooser, nullptr)(false);
        EXPECT_EQ(model->targetID(), withTarget ? std::optional(helper.id()) : std::nullopt);
        EXPECT_EQ(model->selectedChoice().has_value(), withTarget);
    }
}

TEST_F(PreviewPanelTest, aChosenFolderIsKeptAndAFolderAlreadySetAsksNothing)
{
    const auto model = makeModel(Payload::Text{QStringLiteral("hello")}, chat);
    model->chooseTarget(saveInFolderTargetID, saveFolder);
    std::exchange(pendingChooser, nullptr)(true);
    EXPECT_TRUE(model->savesToFolder());
    EXPECT_EQ(model->lastAgentID(), chat.id());

    model->chooseTarget(chat.id(), saveFolder);
    model->chooseTarget(saveInFolderTargetID, saveFolder);
    EXPECT_EQ(chooserOpened, 1);
    EXPECT_TRUE(model->savesToFolder());
}

TEST_F(PreviewPanelTest, aWindowOrChatTabTargetStaysItself)
{
    AgentTarget window = chat;
    window.window = AppWindow{QStringLiteral("Roadmap - Chat"), QRectF(10, 20, 800, 600)};
    AgentTarget tab{QStringLiteral("org.mozilla.firefox"), QStringLiteral("Chat in Firefox"), false,
                    WebTab{1, 3, QStringLiteral("Chat"), QStringLiteral("https://chat.example.org")}, std::nullopt};
    for (const AgentTarget& target : {window, tab}) {
        SCOPED_TRACE(target.id().toStdString());
        const auto model = makeModel(Payload::Text{QStringLiteral("hello")}, target);
        EXPECT_EQ(model->targetID(), target.id());
        EXPECT_EQ(model->selectedChoice(), target);
        const auto panel = show(*model);
        PreviewView* view = viewOf(*panel);
        EXPECT_NE(view->destination()->currentTitle(), QStringLiteral("Choose an app"));
        view->button(QStringLiteral("Paste"))->click();
        ASSERT_EQ(handed.size(), 1);
        EXPECT_EQ(handed.first().target, target) << "pasted into that window or tab, not its application";
        handed.clear();
    }
    const auto model = makeModel(Payload::Text{QStringLiteral("hello")}, window);
    const auto panel = show(*model);
    EXPECT_EQ(viewOf(*panel)->targetEntries().first().row.title, QStringLiteral("Chat · Roadmap"));
}

TEST_F(PreviewPanelTest, theListNamesClosedAgentsAndTheFolder)
{
    const auto model = makeModel(Payload::Text{QStringLiteral("hello")}, chat);
    const auto panel = show(*model);
    QList<DropdownItem<std::optional<QString>>> entries = viewOf(*panel)->targetEntries();
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries.at(1).row.title, QStringLiteral("Helper (closed)"));
    EXPECT_EQ(entries.last().value, saveInFolderTargetID);
    EXPECT_EQ(entries.last().row.title, QStringLiteral("Save in a folder…"));
    EXPECT_TRUE(entries.last().row.dividerBefore);
    setFolder();
    entries = viewOf(*panel)->targetEntries();
    EXPECT_EQ(entries.last().row.title, QStringLiteral("Save in %1").arg(QDir(folders.path()).dirName()));

    const auto withoutSave = makeModel(Payload::Text{QStringLiteral("hello")}, std::nullopt, {});
    const auto bare = show(*withoutSave, ColorScheme::light, false);
    EXPECT_TRUE(viewOf(*bare)->targetEntries().isEmpty());
    EXPECT_EQ(viewOf(*bare)->destination()->currentTitle(), QStringLiteral("No agent apps found"));
    EXPECT_FALSE(viewOf(*bare)->button(QStringLiteral("Paste"))->isEnabled());
}

TEST_F(PreviewPanelTest, onlyAMovieIsPlayedAndWidensThePanel)
{
    const struct {
        const char* name;
        Payload payload;
        bool plays;
    } cases[] = {
        {"a recording", Payload::Video{QUrl::fromLocalFile(movieFile), true}, true},
        {"a movie file", Payload::File{QUrl::fromLocalFile(movieFile)}, true},
        {"several movie files", Payload::Files{{QUrl::fromLocalFile(movieFile), QUrl::fromLocalFile(movieFile)}},
         false},
        {"a text file", Payload::File{QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt"))}, false},
        {"a file without extension", Payload::File{QUrl::fromLocalFile(QStringLiteral("/tmp/movie"))}, false},
        {"a picture", Payload::Image{QByteArray("png"), QSizeF(8, 8), std::nullopt}, false},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        const auto model = makeModel(example.payload, chat);
        EXPECT_EQ(model->videoURL().has_value(), example.plays);
        const auto panel = show(*model);
        EXPECT_EQ(viewOf(*panel)->width(), example.plays ? PreviewView::videoWidth : PreviewView::contentWidth);
        EXPECT_EQ(bool(viewOf(*panel)->videoReview()), example.plays);
        EXPECT_EQ(model->video() != nullptr, example.plays);
        EXPECT_EQ(model->video(), model->video()) << "made once";
    }
}

TEST_F(PreviewPanelTest, aRecordingsDetailArrivesAfterThePanelIsShown)
{
    std::function<void()> pending;
    PreviewModel::Services services{{chat},
                                    [this](const Payload& item) { return item.summary(desktop.movies()); },
                                    [](const Payload&) -> std::optional<QImage> { return capturePicture(); },
                                    {players, desktop.scheduler(), desktop.movies(), [&](std::function<void()> work) {
                                         if (!pending)
                                             pending = std::move(work);
                                         else
                                             work();
                                     }}};
    auto model = std::make_unique<PreviewModel>(Payload::Video{QUrl::fromLocalFile(movieFile), true}, chat, services);
    EXPECT_TRUE(model->detail().isEmpty());
    const auto panel = show(*model);
    EXPECT_EQ(viewOf(*panel)->detailShown(), QStringLiteral(" ")) << "an empty detail still takes its line";
    pending();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(model->detail().isEmpty());
    EXPECT_EQ(viewOf(*panel)->detailShown(), model->detail());

    // A result arriving after the panel has gone is dropped.
    auto late = std::make_unique<PreviewModel>(
        Payload::Video{QUrl::fromLocalFile(movieFile), true}, chat,
        PreviewModel::Services{services.choices,
                               services.summary,
                               services.thumbnail,
                               {players, desktop.scheduler(), desktop.movies(),
                                [&](std::function<void()> work) { pending = std::move(work); }}});
    late.reset();
    pending();
    QCoreApplication::sendPostedEvents();
}

TEST_F(PreviewPanelTest, theEditedTextIsWhatGoesOut)
{
    const auto model = makeModel(Payload::Text{QStringLiteral("draft")}, chat);
    setFolder();
    const auto panel = show(*model);
    PreviewView* view = viewOf(*panel);
    ASSERT_TRUE(view->textEditor());
    view->textEditor()->setPlainText(QStringLiteral("edited words"));
    view->button(QStringLiteral("Copy"))->click();
    view->button(QStringLiteral("Paste"))->click();
    view->button(QStringLiteral("Paste and send"))->click();
    model->chooseTarget(saveInFolderTargetID, saveFolder);
    view->button(QStringLiteral("Save"))->click();
    ASSERT_EQ(handed.size(), 4);
    for (const Handed& hand : handed) {
        ASSERT_TRUE(hand.payload);
        EXPECT_EQ(std::get<Payload::Text>(hand.payload->value()).text, QStringLiteral("edited words"))
            << hand.what.toStdString();
    }
    EXPECT_EQ(handed.at(2).what, QStringLiteral("paste and send"));
    EXPECT_EQ(handed.at(2).target, chat);
}

TEST_F(PreviewPanelTest, privateTextIsNeverShownButHandedOnUnchanged)
{
    const auto model = makeModel(Payload::Text{QStringLiteral("secret 1234")}, chat);
    const auto panel = show(*model);
    PreviewView* view = viewOf(*panel);
    EXPECT_FALSE(view->textEditor());
    const QList<QLabel*> labels = view->findChildren<QLabel*>();
    EXPECT_TRUE(std::none_of(labels.cbegin(), labels.cend(),
                             [](const QLabel* label) { return label->text().contains(QStringLiteral("1234")); }));
    view->button(QStringLiteral("Copy"))->click();
    EXPECT_EQ(std::get<Payload::Text>(handed.first().payload->value()).text, QStringLiteral("secret 1234"));
}

TEST_F(PreviewPanelTest, aLinkShowsItsAddressAndGoesOutUnchanged)
{
    const Payload link = Payload::Link{QStringLiteral("Notes"), QStringLiteral("https://example.org/notes")};
    const auto model = makeModel(link, chat);
    const auto panel = show(*model);
    EXPECT_TRUE(viewOf(*panel)->detailShown().contains(QStringLiteral("example.org")));
    EXPECT_FALSE(viewOf(*panel)->button(QStringLiteral("Mark up"))) << "only pictures are marked up";
    viewOf(*panel)->button(QStringLiteral("Paste"))->click();
    const auto& sent = std::get<Payload::Link>(handed.first().payload->value());
    EXPECT_EQ(sent.url, QStringLiteral("https://example.org/notes"));
    EXPECT_EQ(sent.title, QStringLiteral("Notes"));
}

TEST_F(PreviewPanelTest, returnPressesTheEnabledDefaultButtonAndEscapeCancels)
{
    const struct {
        const char* name;
        std::optional<QString> target;
        bool folderSet;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* expected; // empty: nothing happens
    } cases[] = {
        {"Return with an agent", chat.id(), false, Qt::Key_Return, Qt::NoModifier, "paste"},
        {"Return with nothing chosen", std::nullopt, false, Qt::Key_Return, Qt::NoModifier, ""},
        {"Return with the folder set", saveInFolderTargetID, true, Qt::Key_Enter, Qt::KeypadModifier, "save"},
        {"Ctrl+Return with an agent", chat.id(), false, Qt::Key_Return, Qt::ControlModifier, "paste and send"},
        {"Ctrl+Return with a terminal", shell.id(), false, Qt::Key_Return, Qt::ControlModifier, ""},
        {"Escape", chat.id(), false, Qt::Key_Escape, Qt::NoModifier, "cancel"},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        handed.clear();
        if (example.folderSet)
            setFolder();
        const auto model = makeModel(Payload::Image{QByteArray("png"), QSizeF(8, 8), std::nullopt}, chat);
        model->chooseTarget(example.target, saveFolder);
        const auto panel = show(*model);
        press(viewOf(*panel), example.key, example.modifiers);
        if (QString::fromLatin1(example.expected).isEmpty())
            EXPECT_TRUE(handed.isEmpty());
        else {
            ASSERT_EQ(handed.size(), 1);
            EXPECT_EQ(handed.first().what, QString::fromLatin1(example.expected));
        }
    }
}

TEST_F(PreviewPanelTest, picturesOfThePreview)
{
    const QDir folder(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    const struct {
        const char* name;
        Payload payload;
    } kinds[] = {
        {"picture", Payload::Image{QByteArray("png"), QSizeF(800, 500), std::nullopt}},
        {"text",
         Payload::Text{QStringLiteral("Why does the importer drop the last row of every sheet? It happens "
                                      "only with files saved by the older exporter.")}},
        {"video", Payload::Video{QUrl::fromLocalFile(movieFile), true}},
    };
    for (const auto& kind : kinds) {
        for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            const auto model = makeModel(kind.payload, chat);
            const auto panel = show(*model, scheme);
            if (VideoReviewModel* video = model->video()) {
                video->togglePlay();
                advance(700ms);
                video->togglePlay();
            }
            const QString name =
                QStringLiteral("preview_%1_%2.png")
                    .arg(QString::fromLatin1(kind.name),
                         scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark"));
            EXPECT_TRUE(panel->grab().toImage().save(folder.filePath(name)));
        }
    }
}

} // namespace
} // namespace quorvel::test
