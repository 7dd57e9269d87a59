// Listening on a real desktop: the real application hears espeak-ng through the sound
// server's silent output, whose monitor feeds the default microphone. Holding the dictation
// key pastes the words into a text editor, and a spoken command opens the area selector.
// The side mouse button's drag takes an area in one gesture.

#include "platform/linux/atspi_accessibility.h"
#include "platform/linux/x11/x11_window_list.h"
#include "quorvel_session.h"
#include "support/desktop_parts.h"
#include "support/focused_text.h"
#include "support/sound_server.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <xkbcommon/xkbcommon-keysyms.h>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

const QString editorID = QStringLiteral("org.xfce.mousepad");
// The area screenshot's default shortcut, which tells that the application is ready.
constexpr GrabbedChord areaChord{XKB_KEY_2, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT};
// Voice commands have no shortcut by default; the session gives them Ctrl+Shift+8, stored
// as the key "8" (28) with the command flag (Ctrl) and Shift.
constexpr GrabbedChord commandChord{XKB_KEY_8, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT};

QJsonObject storedShortcut(int keyCode, int modifiers)
{
    const QJsonObject shortcut{{QStringLiteral("keyCode"), keyCode}, {QStringLiteral("modifiers"), modifiers}};
    return {{QStringLiteral("data"),
             QString::fromLatin1(QJsonDocument(shortcut).toJson(QJsonDocument::Compact).toBase64())}};
}

// Runs a program of the sound server's tools to its end; its output, or none on failure.
std::optional<QByteArray> runTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(20000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return tool.readAllStandardOutput();
}

class ListeningRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        QUORVEL_REQUIRE_REAL_DESKTOP();
        for (const char* tool : {"espeak-ng", "paplay", "pactl", "mousepad"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << tool << " is not installed (scripts/deps installs it)";
        if (!QDir(QStringLiteral("/usr/share/pocketsphinx/model/en-us")).exists())
            QUORVEL_SKIP_WITHOUT_DESKTOP_PART()
                << "the US-English pocketsphinx model is not installed (scripts/deps installs it)";
        sound.emplace();
        if (!sound->unavailableReason().isEmpty())
            QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << sound->unavailableReason().toStdString();
        // What plays into the silent output is what the microphone hears.
        ASSERT_TRUE(
            runTool(QStringLiteral("pactl"), {QStringLiteral("set-default-source"), SoundServer::microphoneName()}));
        desktop = RealDesktop::shared();
        ASSERT_TRUE(TrayApplicationRun::startTrayHost(*desktop)) << "the tray host (trayer) is needed";
        quorvel.emplace(*desktop);
    }

    void TearDown() override
    {
        quorvel.reset();
        if (desktop)
            for (QProcess* application : started)
                desktop->end(application);
        sound.reset();
    }

    void writeSettings(const QJsonObject& more)
    {
        QJsonObject settings{{QStringLiteral("pinnedTargetID"), QJsonObject{{QStringLiteral("text"), editorID}}},
                             {QStringLiteral("hasFinishedOnboarding"), QJsonObject{{QStringLiteral("bool"), true}}}};
        for (auto entry = more.begin(); entry != more.end(); ++entry)
            settings.insert(entry.key(), entry.value());
        const QString path = QDir(quorvel->configFolder()).filePath(QStringLiteral("quorvel/app.quorvel.json"));
        QDir().mkpath(QFileInfo(path).path());
        QSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(settings).toJson());
        ASSERT_TRUE(file.commit());
    }

    void startQuorvel(const GrabbedChord& chord)
    {
        ASSERT_TRUE(quorvel->start(QStringLiteral(QUORVEL_BINARY)));
        ASSERT_TRUE(RealDesktop::waitUntil([&] { return quorvel->trayIcon().has_value(); }, 30s)) << "the tray icon";
        ASSERT_TRUE(RealDesktop::waitUntil([&] { return quorvel->isGrabbed(chord); })) << "the shortcut is registered";
    }

    // The words spoken into a sound file.
    QString spoken(const QString& words)
    {
        const QString path = folder.filePath(QStringLiteral("spoken.wav"));
        EXPECT_TRUE(runTool(QStringLiteral("espeak-ng"),
                            {QStringLiteral("-v"), QStringLiteral("en-us"), QStringLiteral("-s"), QStringLiteral("150"),
                             QStringLiteral("-w"), path, words}));
        return path;
    }

    // Someone records from the microphone: the listener has opened it. The server's own
    // remapping records from the output's monitor, not from the microphone.
    static bool microphoneOpen()
    {
        const auto sources = runTool(QStringLiteral("pactl"),
                                     {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sources")});
        const auto outputs =
            runTool(QStringLiteral("pactl"),
                    {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs")});
        if (!sources || !outputs)
            return false;
        // Each line: index, name or source index, then more columns, tab-separated.
        const auto column = [](const QByteArray& line, int index) { return line.split('\t').value(index).trimmed(); };
        QByteArray microphone;
        for (const QByteArray& line : sources->split('\n'))
            if (column(line, 1) == SoundServer::microphoneName().toUtf8())
                microphone = column(line, 0);
        const QList<QByteArray> lines = outputs->split('\n');
        return !microphone.isEmpty() && std::any_of(lines.begin(), lines.end(), [&](const QByteArray& line) {
            return column(line, 1) == microphone;
        });
    }

    // Plays the sound into the silent output, as a person speaking into the microphone.
    static bool say(const QString& sound)
    {
        return runTool(QStringLiteral("paplay"), {QStringLiteral("--device=") + SoundServer::sinkName(), sound})
            .has_value();
    }

    RealDesktop* desktop = nullptr;
    std::optional<SoundServer> sound;
    std::optional<TrayApplicationRun> quorvel;
    QTemporaryDir folder;
    QList<QProcess*> started;
};

TEST_F(ListeningRoad, wordsSpokenWhileTheKeyIsHeldArePastedIntoTheEditor)
{
    const QString words = QStringLiteral("i would like to order a cup of coffee and a glass of water");
    const QString sound = spoken(words);
    writeSettings({});

    QProcessEnvironment own;
    for (const QString& kind : {QStringLiteral("config"), QStringLiteral("data"), QStringLiteral("cache")})
        own.insert(QStringLiteral("XDG_%1_HOME").arg(kind.toUpper()),
                   folder.filePath(QStringLiteral("editor-") + kind));
    QProcess* editor = desktop->launch(QStringLiteral("mousepad"), {QStringLiteral("--disable-server")}, own);
    ASSERT_TRUE(editor);
    started.append(editor);
    X11WindowList windows(desktop->display());
    AtspiAccessibility accessibility(windows, [](quint32) { return false; });
    const auto editorProcess = qint32(editor->processId());
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return focusedText(accessibility, editorProcess).has_value(); }, 20s))
        << "the editor shows its empty document";
    startQuorvel(areaChord);
    if (HasFatalFailure())
        return;

    X11TestClient& x11 = quorvel->x11();
    const std::uint8_t rightCtrl = x11.keycodeOf(XKB_KEY_Control_R);
    // The key's trigger starts once the accessibility bus answers, on a loaded machine some
    // seconds after the shortcuts; a key already down by then is no press. So the key goes
    // down again until the listening panel shows.
    const int windowsBefore = quorvel->shownWindowCount();
    const auto panelShown = [&] { return quorvel->shownWindowCount() > windowsBefore; };
    QDeadlineTimer tries(30s);
    bool pressed = false;
    while (!pressed && !tries.hasExpired()) {
        x11.pressKey(rightCtrl);
        x11.sync();
        pressed = RealDesktop::waitUntil(panelShown, 6s);
        if (!pressed) {
            x11.releaseKey(rightCtrl);
            x11.sync();
        }
    }
    ASSERT_TRUE(pressed) << "holding the key shows the listening panel";
    // The speech model loads first, for long seconds on a loaded machine.
    const bool listening = RealDesktop::waitUntil(microphoneOpen, 60s);
    if (listening) {
        EXPECT_TRUE(say(sound));
    }
    x11.releaseKey(rightCtrl);
    x11.sync();
    ASSERT_TRUE(listening) << "holding the key opens the microphone";

    QString arrived;
    EXPECT_TRUE(RealDesktop::waitUntil(
        [&] {
            arrived = focusedText(accessibility, editorProcess).value_or(QString());
            return !arrived.trimmed().isEmpty();
        },
        20s))
        << "the words arrive in the editor";
    // Free dictation through a sound server on a loaded machine is rough (its accuracy is
    // measured on clean audio elsewhere): a good share of the words shows they are the
    // phrase's.
    const QStringList said = words.split(QLatin1Char(' '));
    const QStringList heard = arrived.simplified().toLower().split(QLatin1Char(' '));
    const auto matching =
        std::count_if(said.begin(), said.end(), [&](const QString& word) { return heard.contains(word); });
    EXPECT_GE(matching * 3, said.size()) << qPrintable(arrived);
    EXPECT_FALSE(microphoneOpen()) << "the microphone is closed after the words";
}

TEST_F(ListeningRoad, theSpokenCommandTakeAScreenshotOpensTheSelector)
{
    const QString sound = spoken(QStringLiteral("take a screenshot"));
    writeSettings({{QStringLiteral("shortcut.voiceCommand"), storedShortcut(28, 0x300)}});
    startQuorvel(commandChord);
    if (HasFatalFailure())
        return;

    X11TestClient& x11 = quorvel->x11();
    x11.tapChord({x11.keycodeOf(XKB_KEY_Control_L), x11.keycodeOf(XKB_KEY_Shift_L)}, x11.keycodeOf(XKB_KEY_8));
    x11.sync();
    ASSERT_TRUE(RealDesktop::waitUntil(microphoneOpen, 60s)) << "the command listening opens the microphone";
    EXPECT_TRUE(say(sound));
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return quorvel->coversScreen(); }, 10s)) << "the area selector opens";
    EXPECT_TRUE(RealDesktop::waitUntil([] { return !microphoneOpen(); }, 5s)) << "listening has ended";
    x11.tapChord({}, x11.keycodeOf(XKB_KEY_Escape));
    x11.sync();
}

} // namespace
} // namespace quorvel::test
