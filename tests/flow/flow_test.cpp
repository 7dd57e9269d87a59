#include "flow/flow.h"

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

TEST(FlowTest, aHandedOverFileIsAMovieByItsExtensionAlone)
{
    const struct {
        const char* path;
        bool movie;
    } cases[] = {
        {"/tmp/clip.mov", true},  {"/tmp/CLIP.MP4", true},   {"/tmp/a.m4v", true},
        {"/tmp/talk.webm", true}, {"/tmp/notes.txt", false}, {"/tmp/no extension", false},
        {"/tmp/song.mp3", false}, {"/tmp/shot.png", false},  {"/tmp/movie.mov.txt", false},
    };
    for (const auto& example : cases) {
        const QUrl file = QUrl::fromLocalFile(QString::fromUtf8(example.path));
        const Payload payload = Flow::handOverFiles(file);
        if (example.movie) {
            const auto* video = std::get_if<Payload::Video>(&payload.value());
            ASSERT_TRUE(video) << example.path;
            EXPECT_EQ(video->url, file);
            EXPECT_FALSE(video->ownedByApp) << example.path;
        } else {
            const auto* plain = std::get_if<Payload::File>(&payload.value());
            ASSERT_TRUE(plain) << example.path;
            EXPECT_EQ(plain->url, file);
        }
    }
}

TEST(FlowTest, aRecorderThatGoesAwayIsNoLongerPresent)
{
    Flow flow;
    EXPECT_EQ(flow.recorder(), nullptr);
    auto recorder = std::make_unique<QObject>();
    flow.setRecorder(recorder.get());
    EXPECT_EQ(flow.recorder(), recorder.get());
    recorder.reset();
    EXPECT_EQ(flow.recorder(), nullptr);
}

} // namespace
} // namespace quorvel::test
