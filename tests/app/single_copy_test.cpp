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
#include <sys/un.h>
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
