#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace quorvel {

// "yyyy-MM-dd HH.mm.ss" in the current time zone, whatever the user's region and calendar.
QString fileNameDate(const QDateTime& date);

// The lower-cased host of an http or https address, without a leading "www.".
std::optional<QString> linkHost(const QString& address);

// A piece of a file name that no file system or shell can misread: at most 30 characters,
// possibly empty.
QString safeNamePart(const QString& text);

// Which of several items saved at once a file holds, counted from 1.
struct FileCounter {
    int index = 1;
    int total = 1;
};

// "Quorvel Preview 2026-05-04 13.07.09 2 of 3": without extension, not yet unique.
QString defaultFileName(const std::optional<QString>& sourceName, const QDateTime& date, bool recording,
                        std::optional<FileCounter> counter = std::nullopt);

// The maximal runs of non-white-space characters, in order.
QStringList splitOnWhitespace(QStringView text);

// The text on one line, for a terminal: tabs and line breaks become spaces, other control
// and format characters go, the ends are trimmed.
QString singleLineText(const QString& text);

// User-perceived characters (grapheme clusters), as the user counts them.
qsizetype characterCount(const QString& text);
QString leftCharacters(const QString& text, qsizetype count);

} // namespace quorvel
