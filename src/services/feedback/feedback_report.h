#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace quorvel::feedback {

// What the user tells us, in the order of the window's kind buttons.
enum class Kind { bug, idea, feedback };

inline const QList<Kind> allKinds = {Kind::bug, Kind::idea, Kind::feedback};

QString rawWord(Kind kind); // "bug", "idea", "feedback"
std::optional<Kind> kindFromRawWord(const QString& word);
// The label of the kind's button, also named in the mail subject: "Something's wrong".
QString title(Kind kind);
// The question shown in the empty message box.
QString prompt(Kind kind);

// One report as it is sent.
struct Report {
    QString kind; // the kind's raw word
    QString text; // trimmed
    QString email; // trimmed; may be empty
    QString version;
    std::optional<QString> details; // the diagnostics text, when the user attached it
    QString source = QStringLiteral("app");

    // Compact JSON with the members "kind", "text", "email", "version", "details" (left
    // out when there are none) and "source", in that order.
    QByteArray toJson() const;

    bool operator==(const Report&) const = default;
};

// The text of a mail with the report to the support address; `detailsOnClipboard` adds
// the hint that the details wait on the clipboard. None when the link cannot be made.
std::optional<QUrl> mailLink(const Report& report, const QString& supportAddress, bool detailsOnClipboard);

} // namespace quorvel::feedback
