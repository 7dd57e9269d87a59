#include "app/single_copy.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace {

using quorvel::SingleCopy;

// Sanitized copies started together on a small loaded machine take seconds to start.
constexpr int startWaitMs = 15000;

// Copies of the probe or of the application, each with the test's own runtime folder.
class SingleCopyProcesses : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void TearDown() override
    {
        for (auto& process : processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(2000);
            }
        }
    }

    QProcess& start(const QString& program, const QStringList& arguments)
    {
        auto& process = processes.emplace_back(std::make_unique<QProcess>());
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QUORVEL_PLATFORM"), QStringLiteral("sim"));
        process->setProcessEnvironment(environment);
        process->start(program, arguments);
        process->waitForStarted(5000);
        return *process;
    }

    QProcess& startProbe(const QStringList& arguments = {}) { return start(QStringLiteral(QUORVEL_PROBE), arguments); }

    static QString nextLine(QProcess& process)
    {
        while (!process.canReadLine())
            if (!process.waitForReadyRead(startWaitMs))
                return QStringLiteral("<no line>");
        return QString::fromUtf8(process.readLine()).trimmed();
    }

    QString socketPath() const { return SingleCopy(runtime.path()).socketPath(); }

    QTemporaryDir runtime;
    std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_F(SingleCopyProcesses, aLaterCopyForwardsItsArgumentsAndEnds)
{
    auto& first = startProbe();
    ASSERT_EQ(nextLine(first), QStringLiteral("first"));

    const QList<QStringList> starts = {
        {QStringLiteral("quorvel://screenshot?to=clipboard")},
        {QStringLiteral("--flag"), QStringLiteral("two words"), QStringLiteral("quorvel://dictate?q=caf%C3%A9")},
        {},
    };
    for (const auto& arguments : starts) {
        auto& later = startProbe(arguments);
        ASSERT_TRUE(later.waitForFinished(startWaitMs)) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(later.exitCode(), 3);
        EXPECT_EQ(nextLine(first), arguments.join(QLatin1Char(' ')));
    }
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(SingleCopyProcesses, theApplicationForwardsToARunningCopyBeforeMakingAnything)
{
    auto& first = startProbe();
    ASSERT_EQ(nextLine(first), QStringLiteral("first"));

    auto& application = start(QStringLiteral(QUORVEL_BINARY), {QStringLiteral("quorvel://page")});
    ASSERT_TRUE(application.waitForFinished(startWaitMs));
    EXPECT_EQ(application.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(application.exitCode(), 0);
    EXPECT_EQ(nextLine(first), QStringLiteral("quorvel://page"));
}

TEST_F(SingleCopyProcesses, aRunningApplicationReceivesALaterCopy)
{
    auto& application = start(QStringLiteral(QUORVEL_BINARY), {});
    for (int attempt = 0; attempt < 250 && !QFile::exists(socketPath()); ++attempt)
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(socketPath()));

    auto& later = startProbe({QStringLiteral("quorvel://screenshot")});
    ASSERT_TRUE(later.waitForFinished(startWaitMs));
    EXPECT_EQ(later.exitCode(), 3);
    EXPECT_EQ(application.state(), QProcess::Running);
}

TEST_F(SingleCopyProcesses, copiesStartedTogetherEndWithExactlyOne)
{
    constexpr int copies = 6;
    QList<QProcess*> started;
    for (int index = 0; index < copies; ++index)
        started.append(&startProbe());

    int firsts = 0;
    int forwarded = 0;
    for (auto* process : started) {
        const auto line = nextLine(*process);
        firsts += line == QLatin1String("first");
        forwarded += line == QLatin1String("forwarded");
    }
    EXPECT_EQ(firsts, 1);
    EXPECT_EQ(forwarded, copies - 1);
}

TEST_F(SingleCopyProcesses, aSocketLeftByACrashedCopyIsReplaced)
{
    // A bound socket whose owner is gone: connecting to it is refused.
    const auto path = socketPath().toLocal8Bit();
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(descriptor);
    ASSERT_TRUE(QFile::exists(socketPath()));

    auto& first = startProbe();
    ASSERT_EQ(nextLine(first), QStringLiteral("first"));
    auto& later = startProbe({QStringLiteral("quorvel://file")});
    ASSERT_TRUE(later.waitForFinished(startWaitMs));
    EXPECT_EQ(later.exitCode(), 3);
    EXPECT_EQ(nextLine(first), QStringLiteral("quorvel://file"));
}

TEST_F(SingleCopyProcesses, whateverIsFoundAtTheSocketPathTheFirstCopyListensAndKeepsIt)
{
    // An empty folder there is taken away; anything else is set aside in the runtime
    // folder, whole, and a link is moved as a link, never followed. Either way the copy
    // that holds the lock can be reached, and a later one hands its link to it.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    enum class Found { emptyFolder, folderWithContent, file, linkToAFolder };
    const struct {
        const char* name;
        Found found;
    } cases[] = {
        {"an empty folder", Found::emptyFolder},
        {"a folder with a file in it", Found::folderWithContent},
        {"a file", Found::file},
        {"a link to a folder elsewhere", Found::linkToAFolder},
    };
    const QString keptName = QStringLiteral("kept");
    ASSERT_TRUE(QFile(elsewhere.filePath(keptName)).open(QIODevice::WriteOnly));
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        QFile::remove(socketPath()); // the socket the last round's copy left
        switch (example.found) {
        case Found::emptyFolder:
            ASSERT_TRUE(QDir().mkpath(socketPath()));
            break;
        case Found::folderWithContent:
            ASSERT_TRUE(QDir().mkpath(socketPath()));
            ASSERT_TRUE(QFile(QDir(socketPath()).filePath(keptName)).open(QIODevice::WriteOnly));
            break;
        case Found::file:
            ASSERT_TRUE(QFile(socketPath()).open(QIODevice::WriteOnly));
            break;
        case Found::linkToAFolder:
            ASSERT_TRUE(QFile::link(elsewhere.path(), socketPath()));
            break;
        }
        auto& first = startProbe();
        ASSERT_EQ(nextLine(first), QStringLiteral("first"));
        auto& later = startProbe({QStringLiteral("quorvel://area")});
        ASSERT_TRUE(later.waitForFinished(startWaitMs));
        EXPECT_EQ(nextLine(later), QStringLiteral("forwarded"));
        EXPECT_EQ(nextLine(first), QStringLiteral("quorvel://area"));

        const QFileInfoList aside = QDir(runtime.path())
                                        .entryInfoList({QStringLiteral("quorvel.socket.set-aside-*")},
                                                       QDir::AllEntries | QDir::Hidden | QDir::System);
        if (example.found == Found::emptyFolder) {
            EXPECT_TRUE(aside.isEmpty());
        } else {
            ASSERT_EQ(aside.size(), 1);
            const QFileInfo& kept = aside.first();
            EXPECT_EQ(kept.isSymLink(), example.found == Found::linkToAFolder);
            EXPECT_EQ(kept.isFile(), example.found == Found::file);
            if (example.found != Found::file) {
                EXPECT_TRUE(QFileInfo::exists(QDir(kept.filePath()).filePath(keptName)));
            }
            EXPECT_TRUE(QFile::remove(kept.filePath()) || QDir(kept.filePath()).removeRecursively());
        }
        EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath(keptName))) << "a link is never followed";
        first.kill();
        first.waitForFinished(startWaitMs);
    }
}

// The folder that holds the socket, with the environment a user may have.
class SingleCopyFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid() && cache.isValid());
        saved = {qgetenv("XDG_RUNTIME_DIR"), qgetenv("XDG_CACHE_HOME")};
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    }
    void TearDown() override
    {
        restore("XDG_RUNTIME_DIR", saved.first);
        restore("XDG_CACHE_HOME", saved.second);
    }
    static void restore(const char* name, const QByteArray& value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QString ownFolder() const { return QDir(cache.path()).filePath(QStringLiteral("quorvel-runtime")); }

    QTemporaryDir runtime;
    QTemporaryDir cache;
    std::pair<QByteArray, QByteArray> saved;
};

TEST_F(SingleCopyFolder, theSocketGoesOnlyWhereNobodyElseCanListen)
{
    const QByteArray runtimePath = QFile::encodeName(runtime.path());
    ASSERT_EQ(::chmod(runtimePath.constData(), 0700), 0);
    EXPECT_EQ(SingleCopy::privateFolder(), runtime.path()) << "the runtime folder, when it is the user's alone";

    // A runtime folder others may write in, or one of another owner, is passed over for
    // a folder of the application's own, made for the user alone.
    ASSERT_EQ(::chmod(runtimePath.constData(), 0777), 0);
    EXPECT_EQ(SingleCopy::privateFolder(), ownFolder());
    struct stat made { };
    ASSERT_EQ(::stat(QFile::encodeName(ownFolder()).constData(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0700u);
    ASSERT_EQ(::chmod(runtimePath.constData(), 0700), 0);
    if (getuid() == 0) {
        ASSERT_EQ(::chown(runtimePath.constData(), 65534, 65534), 0);
        EXPECT_EQ(SingleCopy::privateFolder(), ownFolder()) << "a runtime folder of another owner";
    }
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(SingleCopy::privateFolder(), ownFolder()) << "no runtime folder at all";

    // Its own folder made too open by hand is closed again; one that another user
    // planted, or a link in its place, is never used.
    const QByteArray own = QFile::encodeName(ownFolder());
    ASSERT_EQ(::chmod(own.constData(), 0755), 0);
    EXPECT_EQ(SingleCopy::privateFolder(), ownFolder());
    EXPECT_TRUE(SingleCopy::isPrivateFolder(ownFolder()));
    if (getuid() == 0) {
        ASSERT_EQ(::chown(own.constData(), 65534, 65534), 0);
        EXPECT_EQ(SingleCopy::privateFolder(), QString());
        SingleCopy copy(SingleCopy::privateFolder());
        EXPECT_EQ(copy.claim({QStringLiteral("quorvel://area?ask=SECRET")}), SingleCopy::Role::unreachable);
        EXPECT_FALSE(copy.problem().isEmpty());
        ASSERT_EQ(::chown(own.constData(), getuid(), getgid()), 0);
    }
    ASSERT_TRUE(QDir(ownFolder()).removeRecursively());
    ASSERT_TRUE(QFile::link(runtime.path(), ownFolder()));
    EXPECT_EQ(SingleCopy::privateFolder(), QString());
}

TEST(SingleCopy, aListenerOfAnotherUserIsNeverGivenTheArguments)
{
    if (getuid() != 0)
        GTEST_SKIP() << "listening as another user needs root";
    QTemporaryDir open;
    QTemporaryDir folder;
    ASSERT_EQ(::chmod(QFile::encodeName(open.path()).constData(), 0777), 0);
    const QByteArray planted = QFile::encodeName(QDir(open.path()).filePath(QStringLiteral("planted")));
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t listener = ::fork();
    ASSERT_GE(listener, 0);
    if (listener == 0) {
        // Only calls that are safe after a fork, as the user "nobody".
        ::alarm(20);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(1);
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, planted.constData(), sizeof address.sun_path - 1);
        if (::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(server, 4) != 0)
            ::_exit(1);
        (void)!::write(report[1], "L", 1);
        const int connection = ::accept(server, nullptr, nullptr);
        char received[256];
        const ssize_t length = ::read(connection, received, sizeof received);
        (void)!::write(report[1], length > 0 ? "R" : "N", 1);
        ::_exit(0);
    }
    ::close(report[1]); // a listener that ends early ends the reads below
    char state = 0;
    if (::read(report[0], &state, 1) != 1 || state != 'L') {
        ::waitpid(listener, nullptr, 0);
        ::close(report[0]);
        GTEST_SKIP() << "no listener could be started as the user nobody";
    }
    // The planted listener is moved where a copy of this user would listen.
    SingleCopy copy(folder.path());
    ASSERT_EQ(::rename(planted.constData(), QFile::encodeName(copy.socketPath()).constData()), 0);

    EXPECT_EQ(copy.claim({QStringLiteral("quorvel://area?ask=SECRET")}), SingleCopy::Role::first);
    ASSERT_EQ(::read(report[0], &state, 1), 1);
    EXPECT_EQ(state, 'N') << "the other user's listener read the link";
    ::waitpid(listener, nullptr, 0);
    ::close(report[0]);
}

TEST(SingleCopy, onlyTheOwnerCanReachTheSocket)
{
    QTemporaryDir folder;
    SingleCopy copy(folder.path());
    ASSERT_EQ(copy.claim({}), SingleCopy::Role::first);
    const auto permissions = QFileInfo(copy.socketPath()).permissions();
    EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

TEST(SingleCopy, aMessageThatIsNotAnArgumentListIsIgnored)
{
    QTemporaryDir folder;
    SingleCopy copy(folder.path());
    ASSERT_EQ(copy.claim({}), SingleCopy::Role::first);
    QSignalSpy received(&copy, &SingleCopy::argumentsReceived);

    for (const QByteArray& message : {QByteArray("not json\n"), QByteArray("{\"a\":1}\n")}) {
        QLocalSocket socket;
        socket.connectToServer(copy.socketPath());
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(message);
        socket.waitForBytesWritten(2000);
        QSignalSpy closed(&socket, &QLocalSocket::disconnected);
        EXPECT_TRUE(closed.wait(2000)) << message.constData();
    }
    EXPECT_TRUE(received.isEmpty());
}

} // namespace
