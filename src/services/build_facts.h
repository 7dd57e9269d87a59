#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

namespace quorvel {

// What the build wrote into the program: its version, build number and release day, each
// as the build gave it, possibly missing.
struct BuildFacts {
    std::optional<QString> shortVersion; // "1.4"
    std::optional<QString> buildNumber; // "142"
    std::optional<QString> releaseDay; // "2026-03-02"

    static BuildFacts ofThisBuild();
};

// The version as people see it: "1.4 (142)", "1.4" without a build number, "?" without a
// version.
QString versionText(const BuildFacts& facts = BuildFacts::ofThisBuild());
// The release day at midnight UTC; none unless the build gave exactly "yyyy-MM-dd".
std::optional<QDateTime> releaseDate(const BuildFacts& facts = BuildFacts::ofThisBuild());
// The build number as a whole number (an optional sign, then decimal digits only); 0 when
// it is missing or not such a number.
qint64 buildNumber(const BuildFacts& facts = BuildFacts::ofThisBuild());

// Where the application's reports go. Every address is a setting of the build; a build
// made without one sends nothing there.
struct ServiceAddresses {
    std::optional<QUrl> usageEndpoint; // the path "/api/a" on the usage host
    std::optional<QUrl> feedbackEndpoint; // the path "/api/feedback" on the feedback host
    QString supportAddress; // the support mail address; empty for none

    // Hosts are "https://" addresses without a path; anything else counts as none, so a
    // report never leaves in the clear.
    static ServiceAddresses fromSettings(const QString& usageHost, const QString& feedbackHost,
                                         const QString& supportAddress);
    static ServiceAddresses ofThisBuild();
};

// What the General page says when this build was made without a usage host.
QString usageNotSentText();

} // namespace quorvel
