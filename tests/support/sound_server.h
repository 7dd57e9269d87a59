#pragma once

#include "support/real_desktop.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <optional>

namespace quorvel::test {

// A private sound server with one silent output, for as long as the test runs. What plays
// into the output is heard by a microphone remapped from the output's monitor: audio
// libraries (Qt's among them) offer no monitor as an input device.
class SoundServer {
public:
    SoundServer()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty() || !folder.isValid()) {
            reason = QStringLiteral("pulseaudio is not installed");
            return;
        }
        const QString socket = folder.filePath(QStringLiteral("native"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
        environment.insert(QStringLiteral("HOME"), folder.path());
        server.setProcessEnvironment(environment);
        server.start(program,
                     {QStringLiteral("--daemonize=no"), QStringLiteral("-n"), QStringLiteral("--use-pid-file=no"),
                      QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit"),
                      QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + socket,
                      QStringLiteral("--load=module-null-sink sink_name=silent"),
                      QStringLiteral("--load=module-remap-source source_name=%1 master=%2.monitor "
                                     "source_properties=device.description=%1")
                          .arg(microphoneName(), sinkName())});
        if (!server.waitForStarted(5000) ||
            !RealDesktop::waitUntil([&] { return QFile::exists(socket); }, std::chrono::seconds(5))) {
            reason = QStringLiteral("pulseaudio did not start");
            return;
        }
        previous = qEnvironmentVariableIsSet("PULSE_SERVER") ? std::optional(qgetenv("PULSE_SERVER")) : std::nullopt;
        qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(socket));
    }
    ~SoundServer()
    {
        // An empty name is an invalid server, not the usual one: what was unset is unset again.
        if (reason.isEmpty() && previous)
            qputenv("PULSE_SERVER", *previous);
        else if (reason.isEmpty())
            qunsetenv("PULSE_SERVER");
        server.terminate();
        server.waitForFinished(5000);
    }

    QString unavailableReason() const { return reason; }
    // The output's name, whose monitor records what plays into it.
    static QString sinkName() { return QStringLiteral("silent"); }
    // The input that hears the output.
    static QString microphoneName() { return QStringLiteral("microphone"); }

private:
    QTemporaryDir folder;
    QProcess server;
    QString reason;
    std::optional<QByteArray> previous;
};

// A tone played into the sound server's output for as long as it runs.
class Tone {
public:
    explicit Tone(double seconds)
    {
        player.start(QStringLiteral("pacat"),
                     {QStringLiteral("--playback"), QStringLiteral("--device=") + SoundServer::sinkName(),
                      QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"), QStringLiteral("--channels=1"),
                      QStringLiteral("--raw")});
        if (!player.waitForStarted(5000))
            return;
        QByteArray samples;
        const int count = int(seconds * 44100);
        samples.reserve(count * 2);
        for (int index = 0; index < count; ++index) {
            const auto value = qint16(std::lround(12000 * std::sin(2 * M_PI * 440 * index / 44100.0)));
            samples.append(char(value & 0xff)).append(char((value >> 8) & 0xff));
        }
        player.write(samples);
        player.closeWriteChannel();
    }
    ~Tone()
    {
        player.kill();
        player.waitForFinished(5000);
    }
    bool isPlaying() const { return player.state() == QProcess::Running; }

private:
    QProcess player;
};

} // namespace quorvel::test
