// The heavy backends come from modules loaded on first use: every entry point the
// application asks for must be in the module it names, the services must work from there,
// and a module that cannot be loaded must fail the way the service fails.

#include "platform/linux/on_demand_services.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>

namespace quorvel {
namespace {

TEST(OnDemandBackendTest, everyEntryPointIsInItsModule)
{
    const struct {
        const char* module;
        const char* entryPoint;
    } entryPoints[] = {
        {"libquorvel_recording.so", "quorvel_make_screen_recorder"},
        {"libquorvel_recording.so", "quorvel_make_video_probe"},
        {"libquorvel_speech.so", "quorvel_make_speech_recognizer"},
        {"libquorvel_text_recognition.so", "quorvel_make_text_recognizer"},
        {"libquorvel_sound.so", "quorvel_make_audio_input"},
        {"libquorvel_sound.so", "quorvel_make_sound_player"},
    };
    for (const auto& entry : entryPoints) {
        QString failure;
        EXPECT_NE(resolveBackendEntryPoint(QString::fromLatin1(entry.module), entry.entryPoint, QStringLiteral("part"),
                                           failure),
                  nullptr)
            << entry.entryPoint << ": " << failure.toStdString();
    }
}

TEST(OnDemandBackendTest, aModuleThatCannotBeLoadedGivesItsReasonEveryTime)
{
    OnDemandBackend<decltype(&quorvel_make_text_recognizer)> backend(
        QStringLiteral("libquorvel_missing.so"), "quorvel_make_text_recognizer", QStringLiteral("text recogniser"));
    EXPECT_EQ(backend.get(1.0), nullptr);
    const QString failure = backend.failure();
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Quorvel could not load its text recogniser (")))
        << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("libquorvel_missing.so"))) << failure.toStdString();
    EXPECT_EQ(backend.get(1.0), nullptr);
    EXPECT_EQ(backend.failure(), failure);
}

TEST(OnDemandBackendTest, aServiceWorksFromItsModule)
{
    QImage picture(360, 80, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(32);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(16, 52), QStringLiteral("Loaded later"));
    }
    OnDemandTextRecognizer recognizer(1.0);
    const TextRecognitionResult result = recognizer.recognize(picture, {});
    ASSERT_TRUE(std::holds_alternative<QList<RecognizedLine>>(result))
        << std::get<TextRecognitionError>(result).message.toStdString();
    const auto& lines = std::get<QList<RecognizedLine>>(result);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().text, QStringLiteral("Loaded later"));
}

} // namespace
} // namespace quorvel
