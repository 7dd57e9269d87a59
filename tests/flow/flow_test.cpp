#include "flow/flow.h"

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

TEST(FlowTest, handsAFileOverAsAMovieOnlyWhenItsExtensionNamesOne)
{
    const struct {
        const char* name;
        bool movie;
    } cases[] = {
        {"clip.mov", true},   {"CLIP.MP4", true},
        {"screen.m4v", true}, {"talk.webm", true},
        {"film.mkv", true},   {"old.avi", true},
        {"song.mp3", false},  {"voice.m4a", false},
        {"loop.gif", false},  {"shot.png", false},
        {"notes.txt", false}, {"report.pdf", false},
        {"README", false},    {"archive.unknownextension", false},
    };
    for (const auto& example : cases) {
        // None of these files exists: only the name decides.
        const QUrl url = QUrl::fromLocalFile(QStringLiteral("/nowhere/") + QString::fromUtf8(example.name));
        const Payload payload = Flow::handOverFiles(url);
        if (example.movie) {
            const auto* video = std::get_if<Payload::Video>(&payload.value());
            ASSERT_NE(video, nullptr) << example.name;
            EXPECT_EQ(video->url, url) << example.name;
            EXPECT_FALSE(video->ownedByApp)
                << example.name << ": the user's movie is never the application's to delete";
        } else {
            const auto* file = std::get_if<Payload::File>(&payload.value());
            ASSERT_NE(file, nullptr) << example.name;
            EXPECT_EQ(file->url, url) << example.name;
        }
    }
}

} // namespace
} // namespace quorvel::test
