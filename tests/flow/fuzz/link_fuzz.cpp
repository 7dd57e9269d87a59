// Feeds arbitrary bytes to the link parser. Built as an ordinary program it reads every
// file of the corpus folders it is given and stops at the first fault; built with
// clang's -fsanitize=fuzzer (QUORVEL_LIBFUZZER) the same entry point is driven by
// libFuzzer.

#include "flow/link_grammar.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void fail(const char* what, const QString& link)
{
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(link.left(500)));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quorvel;
    const QString link = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto request = parseLink(link);
    if (!request)
        return 0;
    if (request->ask &&
        (request->ask->isEmpty() || leftGraphemes(*request->ask, maxLinkQuestionLength) != *request->ask))
        fail("a question that is empty or too long", link);
    if (request->to && request->to->trimmed() != *request->to)
        fail("an untrimmed or blank destination", link);
    // What a link asks for can be asked for again by a link made from it; only the blank
    // that a cut question may end with is trimmed away on the way back.
    LinkRequest expected = *request;
    if (expected.ask)
        expected.ask = expected.ask->trimmed();
    if (parseLink(linkFor(*request)) != expected)
        fail("a request that does not survive its own link", link);
    return 0;
}

#ifndef QUORVEL_LIBFUZZER
int main(int argc, char** argv)
{
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        const QDir folder(QString::fromLocal8Bit(argv[i]));
        const QStringList names = folder.entryList(QDir::Files, QDir::Name);
        if (names.isEmpty()) {
            std::fprintf(stderr, "no inputs in %s\n", argv[i]);
            return 1;
        }
        for (const QString& name : names) {
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
                return 1;
            }
            const QByteArray bytes = file.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
            ++inputs;
        }
    }
    std::printf("%d inputs read without a fault\n", inputs);
    return argc > 1 ? 0 : 1;
}
#endif
