#include "model/history/history_entry.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace quorvel::test {
namespace {

QJsonObject objectFrom(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

HistoryEntry fullEntry()
{
    HistoryEntry entry;
    entry.id = QUuid(QStringLiteral("{6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b}"));
    entry.date = QDateTime(QDate(2001, 1, 2), QTime(0, 0, 0, 500), Qt::UTC);
    entry.kind = QStringLiteral("Files");
    entry.detail = QStringLiteral("2 files, 3 KB");
    entry.target = QStringLiteral("Chat");
    entry.outcome = QStringLiteral("Pasted and sent");
    entry.text = QStringLiteral("hello");
    entry.path = QStringLiteral("/tmp/a.png");
    entry.paths = QStringList{QStringLiteral("/tmp/a.png"), QStringLiteral("/tmp/b.pdf")};
    return entry;
}

TEST(HistoryEntryTest, storedFormCountsSecondsSince2001AndWritesTheIdInUpperCase)
{
    const QJsonObject json = fullEntry().toJson();
    EXPECT_EQ(json.value(QStringLiteral("id")).toString(), QStringLiteral("6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B"));
    EXPECT_DOUBLE_EQ(json.value(QStringLiteral("date")).toDouble(), 86400.5);
    EXPECT_EQ(json.value(QStringLiteral("paths")).toArray(),
              QJsonArray({QStringLiteral("/tmp/a.png"), QStringLiteral("/tmp/b.pdf")}));
    EXPECT_EQ(*HistoryEntry::fromJson(json), fullEntry());

    // A date before 2001 is negative; one read from a file with a finer fraction keeps
    // its milliseconds.
    EXPECT_DOUBLE_EQ(secondsSinceReferenceDate(QDateTime(QDate(2000, 12, 31), QTime(23, 59, 59), Qt::UTC)), -1.0);
    EXPECT_EQ(dateFromReferenceSeconds(799400000.1234), QDateTime::fromMSecsSinceEpoch(1777707200123, Qt::UTC));
}

TEST(HistoryEntryTest, absentFieldsAreLeftOutNotWrittenAsNull)
{
    HistoryEntry entry = fullEntry();
    entry.target.reset();
    entry.text.reset();
    entry.path.reset();
    entry.paths.reset();
    const QJsonObject json = entry.toJson();
    EXPECT_EQ(json.keys(),
              (QStringList{QStringLiteral("date"), QStringLiteral("detail"), QStringLiteral("id"),
                           QStringLiteral("kind"), QStringLiteral("outcome")}));
    EXPECT_EQ(*HistoryEntry::fromJson(json), entry);

    entry.paths = QStringList();
    EXPECT_EQ(entry.toJson().value(QStringLiteral("paths")), QJsonArray()) << "an empty list is a list";
}

TEST(HistoryEntryTest, readsWhatTheFileMayHoldAndRefusesWhatItMayNot)
{
    const QByteArray base = R"("id":"6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b","date":799400000.25,"kind":"Text",)"
                            R"("detail":"5 characters","outcome":"Copied")";
    const struct {
        const char* what;
        QByteArray members; // added to the base members
        bool reads;
    } cases[] = {
        {"the required members alone", "", true},
        {"optional members as null", R"(,"target":null,"text":null,"path":null,"paths":null)", true},
        {"a member it does not know", R"(,"pinned":true)", true},
        {"an empty list of paths", R"(,"paths":[])", true},
        {"a target that is a number", R"(,"target":7)", false},
        {"a path that is a list", R"(,"path":["/a"])", false},
        {"paths holding a number", R"(,"paths":["/a",3])", false},
        {"paths that are a text", R"(,"paths":"/a")", false},
    };
    for (const auto& example : cases) {
        const auto entry = HistoryEntry::fromJson(objectFrom("{" + base + example.members + "}"));
        EXPECT_EQ(bool(entry), example.reads) << example.what;
    }

    const struct {
        const char* what;
        QByteArray json;
    } broken[] = {
        {"no id", R"({"date":1,"kind":"Text","detail":"d","outcome":"Copied"})"},
        {"an id that is no UUID", R"({"id":"7","date":1,"kind":"Text","detail":"d","outcome":"Copied"})"},
        {"a date as text",
         R"({"id":"6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B","date":"2026-01-01","kind":"Text","detail":"d","outcome":"Copied"})"},
        {"a date beyond any calendar",
         R"({"id":"6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B","date":1e300,"kind":"Text","detail":"d","outcome":"Copied"})"},
        {"a null kind",
         R"({"id":"6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B","date":1,"kind":null,"detail":"d","outcome":"Copied"})"},
        {"no outcome", R"({"id":"6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B","date":1,"kind":"Text","detail":"d"})"},
    };
    for (const auto& example : broken)
        EXPECT_FALSE(HistoryEntry::fromJson(objectFrom(example.json))) << example.what;
    EXPECT_FALSE(HistoryEntry::fromJson(QJsonValue(QStringLiteral("an entry")))) << "not an object";
}

TEST(HistoryEntryTest, resendableWhileItsTextOrOneOfItsFilesIsThere)
{
    QTemporaryDir folder;
    const QString there = folder.filePath(QStringLiteral("there.png"));
    const QString gone = folder.filePath(QStringLiteral("gone.png"));
    QFile file(there);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const struct {
        const char* what;
        std::optional<QString> text;
        std::optional<QString> path;
        std::optional<QStringList> paths;
        bool resendable;
    } cases[] = {
        {"a text", QStringLiteral("hi"), std::nullopt, std::nullopt, true},
        {"an empty text", QString(), std::nullopt, std::nullopt, true},
        {"a file that is there", std::nullopt, there, std::nullopt, true},
        {"a file that is gone", std::nullopt, gone, std::nullopt, false},
        {"files of which one is there", std::nullopt, std::nullopt, QStringList{gone, there}, true},
        {"files that are all gone", std::nullopt, std::nullopt, QStringList{gone}, false},
        {"an empty list of files", std::nullopt, std::nullopt, QStringList(), false},
        {"nothing at all, as a picture that could not be saved", std::nullopt, std::nullopt, std::nullopt, false},
    };
    for (const auto& example : cases) {
        HistoryEntry entry;
        entry.text = example.text;
        entry.path = example.path;
        entry.paths = example.paths;
        EXPECT_EQ(entry.isResendable(), example.resendable) << example.what;
    }
}

} // namespace
} // namespace quorvel::test
