#pragma once

#include "model/app_action.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <utility>
#include <vector>

namespace quorvel {

// One request of a "quorvel://" link: what to send, where, with which question, and
// whether a spoken follow-up goes in with it.
struct LinkRequest {
    AppAction action = AppAction::screenshot;
    std::optional<QString> to;
    std::optional<QString> ask;
    bool voice = false;

    bool operator==(const LinkRequest&) const = default;
};

// A query item as written: its name and its value, absent when written without "=".
using LinkQueryItem = std::pair<QString, std::optional<QString>>;

// The longest link that is read at all, so a huge argument or a hostile page cannot make
// the parser chew through megabytes. It holds any link whose question and name keep to
// their limits below, written out in percent escapes.
inline constexpr qsizetype maxLinkLength = 64 * 1024;
// Questions longer than this are cut, counted in user-perceived characters.
inline constexpr qsizetype maxLinkQuestionLength = 300;
// No application or chat site has a longer name; the command line refuses a longer one.
inline constexpr qsizetype maxLinkNameLength = 200;

// The request a link asks for, or nothing when the text is not a usable link of the
// application's scheme: another scheme, no host, an unknown action word, a text longer
// than `maxLinkLength`, or a query that cannot be read (a broken percent escape or bytes
// that are not UTF-8). Pure: no side effects.
std::optional<LinkRequest> parseLink(QStringView link);

// The usable value of the first item called `name` (compared exactly): trimmed, and
// nothing when that item has no value or nothing is left after trimming.
std::optional<QString> linkQueryValue(const std::vector<LinkQueryItem>& items, QStringView name);

// The action word of a link for `action` ("area" for a screenshot, …).
QString linkWord(AppAction action);
// The action of a link word, compared without regard to letter case.
std::optional<AppAction> actionForLinkWord(QStringView word);

// The link that asks for `request`: the inverse of `parseLink` for every request it gives.
QString linkFor(const LinkRequest& request);

// `text` cut to its first `length` user-perceived characters.
QString leftGraphemes(const QString& text, qsizetype length);

} // namespace quorvel
