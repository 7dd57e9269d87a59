#include "services/feedback/feedback_window.h"
#include "panels/controls/styled_button.h"
#include "panels/controls/switch_row.h"
#include "platform/defaults.h"
#include "platform/test_run.h"
#include "services/feedback/feedback_model.h"
#include "services/feedback/feedback_sender.h"
#include "services/feedback/feedback_view.h"
#include "services/json_poster.h"
#include "services/usage_notes.h"
#include "support/loopback_http_server.h"
#include "support/sim_desktop_test.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace quorvel::test {
namespace {

using feedback::Kind;

struct SendableCase {
    const char* what;
    QString text;
    bool sending;
    bool canSend;
};

void PrintTo(const SendableCase& example, std::ostream* out)
{
    *out << example.what;
}

class FeedbackSendableTest : public testing::TestWithParam<SendableCase> { };

TEST_P(FeedbackSendableTest, sendNeedsThreeCharactersBesidesWhiteSpaceAndNoSendRunning)
{
    FeedbackModel model(Kind::feedback, QString(), QString());
    model.setText(GetParam().text);
    model.setSending(GetParam().sending);
    EXPECT_EQ(model.canSend(), GetParam().canSend);
}

INSTANTIATE_TEST_SUITE_P(Texts, FeedbackSendableTest,
                         testing::Values(SendableCase{"empty", QString(), false, false},
                                         SendableCase{"two characters", QStringLiteral("ok"), false, false},
                                         SendableCase{"only white space", QStringLiteral(" \n\t \n "), false, false},
                                         SendableCase{"two characters padded", QStringLiteral("  ok \n"), false, false},
                                         SendableCase{"three after trimming", QStringLiteral("\n yes  "), false, true},
                                         SendableCase{"while sending", QStringLiteral("long enough"), true, false}));

TEST(FeedbackModel, aProblemAttachesDetailsAndEveryOtherKindDoesNot)
{
    FeedbackModel bug(Kind::bug, QString(), QString());
    EXPECT_TRUE(bug.includeDetails());
    FeedbackModel idea(Kind::idea, QString(), QString());
    EXPECT_FALSE(idea.includeDetails());

    idea.setIncludeDetails(true);
    idea.setKind(Kind::feedback);
    EXPECT_FALSE(idea.includeDetails()) << "a new kind overrides the user's choice";
    idea.setKind(Kind::bug);
    EXPECT_TRUE(idea.includeDetails());
    idea.setIncludeDetails(false);
    idea.setKind(Kind::bug);
    EXPECT_FALSE(idea.includeDetails()) << "the same kind again changes nothing";
}

TEST(FeedbackModel, theReportIsTrimmedAndCarriesDetailsOnlyWhenAttached)
{
    FeedbackModel model(Kind::idea, QStringLiteral("DETAILS"), QString());
    model.setText(QStringLiteral("\n  Dark mode please \n"));
    model.setEmail(QStringLiteral(" ada@example.org "));
    feedback::Report report = model.report();
    EXPECT_EQ(report.kind, QStringLiteral("idea"));
    EXPECT_EQ(report.text, QStringLiteral("Dark mode please"));
    EXPECT_EQ(report.email, QStringLiteral("ada@example.org"));
    EXPECT_EQ(report.details, std::nullopt);
    EXPECT_EQ(report.source, QStringLiteral("app"));
    model.setIncludeDetails(true);
    EXPECT_EQ(model.report().details, QStringLiteral("DETAILS"));
}

class FeedbackWindowTest : public SimDesktopTest {
protected:
    struct Shown {
        QString title;
        QString message;
    };

    ScopedTestRun outsideTheTestRunner{false};
    LoopbackHttpServer server;
    UsageNotes usage{desktop.scheduler()};
    JsonPoster poster; // goes before the notes its answers record into
    feedback::FeedbackSender sender{poster, usage, server.url(QStringLiteral("/api/feedback")), 500ms};
    int diagnosticsMade = 0;
    QList<Shown> results;
    QList<Shown> problems;
    std::function<void()> problemAction;
    QList<QUrl> openedLinks;
    std::unique_ptr<FeedbackWindow> owner;

    void SetUp() override { owner = makeOwner(sender, QStringLiteral("help@example.org")); }

    std::unique_ptr<FeedbackWindow> makeOwner(feedback::FeedbackSender& using_, const QString& support)
    {
        FeedbackWindow::Services services{desktop.defaults(), using_, desktop.clipboard(), support};
        services.makeDiagnostics = [this] { return QStringLiteral("DIAGNOSTICS %1").arg(++diagnosticsMade); };
        services.openLink = [this](const QUrl& link) { openedLinks << link; };
        services.showResult = [this](const QString& title, const QString& message) {
            results << Shown{title, message};
        };
        services.showProblem = [this](const QString& title, const QString& message, const QString&,
                                      std::function<void()> run) {
            problems << Shown{title, message};
            problemAction = std::move(run);
        };
        return std::make_unique<FeedbackWindow>(std::move(services));
    }

    FeedbackView& view() { return *owner->window(); }

    void write(const QString& text, const QString& email = {})
    {
        view().messageBox()->setPlainText(text);
        view().emailField()->setText(email);
        Q_EMIT view().emailField()->textEdited(email);
    }

    void waitForAnAnswer(FeedbackModel& model)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.sending(); }, 5000));
    }
};

TEST_F(FeedbackWindowTest, opensWithTheKindAndBringsAnOpenFormForwardUnchanged)
{
    desktop.defaults().set(QStringLiteral("feedback.email"), QStringLiteral("ada@example.org"));
    owner->show(Kind::bug);
    ASSERT_TRUE(owner->window());
    EXPECT_TRUE(view().isVisible());
    EXPECT_EQ(view().width(), FeedbackView::formWidth);
    EXPECT_TRUE(view().kindButton(Kind::bug)->isChecked());
    EXPECT_TRUE(view().detailsSwitch()->isChecked());
    EXPECT_EQ(view().emailField()->text(), QStringLiteral("ada@example.org"));
    EXPECT_EQ(view().messageBox()->placeholderText(), feedback::prompt(Kind::bug));
    EXPECT_FALSE(view().sendButton()->isEnabled());
    EXPECT_FALSE(view().failureRow()->isVisible());
    write(QStringLiteral("It crashed"));

    FeedbackView* first = owner->window();
    owner->show(Kind::idea);
    EXPECT_EQ(owner->window(), first);
    EXPECT_EQ(owner->model()->kind(), Kind::bug);
    EXPECT_EQ(owner->model()->text(), QStringLiteral("It crashed"));
    EXPECT_EQ(diagnosticsMade, 1) << "the details are made once per opening";

    QTest::keyClick(first, Qt::Key_Escape);
    QTest::qWait(0);
    EXPECT_EQ(owner->window(), nullptr);
    owner->show(Kind::idea);
    EXPECT_EQ(owner->model()->kind(), Kind::idea);
    EXPECT_TRUE(owner->model()->text().isEmpty());
    EXPECT_EQ(diagnosticsMade, 2);
}

TEST_F(FeedbackWindowTest, theFormFollowsItsModel)
{
    owner->show(Kind::idea);
    QTest::mouseClick(view().kindButton(Kind::feedback), Qt::LeftButton);
    EXPECT_EQ(owner->model()->kind(), Kind::feedback);
    EXPECT_EQ(view().messageBox()->placeholderText(), feedback::prompt(Kind::feedback));

    EXPECT_FALSE(view().detailsText()->isVisible());
    EXPECT_EQ(view().detailsToggle()->text(), QStringLiteral("See what's included"));
    QTest::mouseClick(view().detailsToggle(), Qt::LeftButton);
    EXPECT_TRUE(view().detailsText()->isVisible()) << "shown even while attaching is off";
    EXPECT_EQ(view().detailsText()->text(), QStringLiteral("DIAGNOSTICS 1"));
    EXPECT_EQ(view().detailsToggle()->text(), QStringLiteral("Hide what's included"));

    view().detailsSwitch()->click();
    EXPECT_TRUE(owner->model()->includeDetails());

    write(QStringLiteral("Yes"));
    EXPECT_TRUE(view().sendButton()->isEnabled());
    owner->model()->setSending(true);
    EXPECT_EQ(view().sendButton()->text(), QStringLiteral("Sending…"));
    EXPECT_FALSE(view().sendButton()->isEnabled());
}

TEST_F(FeedbackWindowTest, aSentReportClosesTheWindowAndThanksTheUser)
{
    owner->show(Kind::feedback);
    write(QStringLiteral("Lovely"), QStringLiteral(" ada@example.org "));
    auto* model = owner->model();
    owner->send();
    EXPECT_TRUE(model->sending());
    EXPECT_EQ(desktop.defaults().text(QStringLiteral("feedback.email")), QStringLiteral("ada@example.org"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, 5000));
    EXPECT_EQ(owner->window(), nullptr);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].title, QStringLiteral("Sent to support"));
    EXPECT_EQ(results[0].message, QStringLiteral("We'll reply to ada@example.org."));

    owner->show(Kind::feedback);
    EXPECT_EQ(view().emailField()->text(), QStringLiteral("ada@example.org"));
    write(QStringLiteral("Again"));
    owner->send();
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 2; }, 5000));
    EXPECT_EQ(results[1].message, QStringLiteral("Thanks for taking the time."));
}

TEST_F(FeedbackWindowTest, aFailedSendKeepsTheFormAndOffersMail)
{
    server.answerWith(500);
    owner->show(Kind::bug);
    write(QStringLiteral("It crashed"), QStringLiteral("ada@example.org"));
    owner->send();
    waitForAnAnswer(*owner->model());
    ASSERT_TRUE(owner->window());
    EXPECT_TRUE(owner->model()->failed());
    EXPECT_TRUE(view().failureRow()->isVisible());
    EXPECT_EQ(view().failureText()->text(), QStringLiteral("Couldn't send. Check your connection and try again."));
    EXPECT_TRUE(view().mailButton()->isVisible());
    EXPECT_TRUE(view().sendButton()->isEnabled());
    EXPECT_EQ(view().messageBox()->toPlainText(), QStringLiteral("It crashed"));
    EXPECT_EQ(desktop.defaults().text(QStringLiteral("feedback.email")), QStringLiteral("ada@example.org"));
    EXPECT_TRUE(results.isEmpty());
    EXPECT_TRUE(problems.isEmpty()) << "the open window says it itself";

    view().mailButton()->click();
    EXPECT_EQ(desktop.clipboard().string(), QStringLiteral("DIAGNOSTICS 1"));
    ASSERT_EQ(openedLinks.size(), 1);
    EXPECT_TRUE(openedLinks[0].toString(QUrl::FullyEncoded).startsWith(QStringLiteral("mailto:help@example.org?")));
    EXPECT_TRUE(owner->window()) << "the window stays open";
}

TEST_F(FeedbackWindowTest, mailWithoutDetailsLeavesTheClipboardAlone)
{
    desktop.clipboard().write({{Pasteboard::textType, QByteArrayLiteral("the user's own")}});
    owner->show(Kind::idea);
    write(QStringLiteral("Dark mode"));
    owner->emailInstead(owner->model()->report());
    EXPECT_EQ(desktop.clipboard().string(), QStringLiteral("the user's own"));
    ASSERT_EQ(openedLinks.size(), 1);
    EXPECT_EQ(openedLinks[0].toString(QUrl::FullyEncoded),
              QStringLiteral("mailto:help@example.org?subject=Quorvel%20An%20idea&body=Dark%20mode"));
}

TEST_F(FeedbackWindowTest, anOldSendNeverClosesANewerWindow)
{
    owner->show(Kind::feedback);
    write(QStringLiteral("First draft"));
    owner->send();
    owner->close();
    owner->show(Kind::idea);
    write(QStringLiteral("Second draft"));
    FeedbackView* second = owner->window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, 5000));
    EXPECT_EQ(results[0].title, QStringLiteral("Sent to support")) << "the closed window's send still shows";
    EXPECT_EQ(owner->window(), second);
    EXPECT_EQ(owner->model()->text(), QStringLiteral("Second draft"));
}

TEST_F(FeedbackWindowTest, aSendThatFailsAfterItsWindowClosedLeadsBackToTheDraft)
{
    server.answerWith(500);
    owner->show(Kind::bug);
    write(QStringLiteral("Lost words"));
    owner->send();
    owner->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !problems.isEmpty(); }, 5000));
    EXPECT_EQ(problems[0].title, QStringLiteral("Couldn't send your feedback"));
    EXPECT_EQ(owner->window(), nullptr);

    problemAction();
    ASSERT_TRUE(owner->window());
    EXPECT_EQ(view().messageBox()->toPlainText(), QStringLiteral("Lost words"));
    EXPECT_TRUE(view().failureRow()->isVisible());
    EXPECT_TRUE(view().sendButton()->isEnabled());
}

TEST_F(FeedbackWindowTest, aBuildWithoutServicesSaysSoAndOffersNoMail)
{
    feedback::FeedbackSender nowhere(poster, usage, std::nullopt);
    owner = makeOwner(nowhere, QString());
    owner->show(Kind::bug);
    write(QStringLiteral("Anything"));
    owner->send();
    waitForAnAnswer(*owner->model());
    EXPECT_TRUE(view().failureRow()->isVisible());
    EXPECT_EQ(view().failureText()->text(), QStringLiteral("This copy of Quorvel can't send reports."));
    EXPECT_FALSE(view().mailButton()->isVisible());
    EXPECT_FALSE(server.waitForRequests(1, 200ms));
}

// Pictures of the window for a person to look at, never compared.
TEST_F(FeedbackWindowTest, screenshotsOfEveryKindAndStateInBothLooks)
{
    const QDir folder(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    const QString details = QStringLiteral("Quorvel 0.1.0 (7)\nSystem: Debian GNU/Linux 12 (bookworm), GNOME, X11, "
                                           "en_US\nMade 2026-03-02 09:00:00 (UTC)\n\nPERMISSIONS\nScreen Recording: "
                                           "yes, Accessibility: yes, Microphone: no, Speech: no");
    struct State {
        const char* name;
        Kind kind;
        QString text;
        bool showDetails;
        bool sending;
        bool failed;
    };
    const QList<State> states = {
        {"bug-empty", Kind::bug, QString(), false, false, false},
        {"idea-written", Kind::idea, QStringLiteral("Let me pick the corner for the result panel."), false, false,
         false},
        {"feedback-details", Kind::feedback, QStringLiteral("Works well."), true, false, false},
        {"bug-sending", Kind::bug, QStringLiteral("The picture came out black."), false, true, false},
        {"bug-failed", Kind::bug, QStringLiteral("The picture came out black."), false, false, true},
    };
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark})
        for (const auto& state : states) {
            auto model = std::make_shared<FeedbackModel>(state.kind, details, QStringLiteral("ada@example.org"));
            model->setText(state.text);
            model->setShowDetails(state.showDetails);
            model->setSending(state.sending);
            model->setFailed(state.failed);
            FeedbackView shown(model, {scheme, QStringLiteral("help@example.org"), true});
            shown.show();
            shown.adjustSize();
            const QString name =
                QStringLiteral("feedback-%1-%2.png")
                    .arg(QString::fromLatin1(state.name),
                         scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark"));
            EXPECT_TRUE(shown.grab().save(folder.filePath(name))) << name.toStdString();
        }
}

} // namespace
} // namespace quorvel::test
