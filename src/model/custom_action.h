#pragma once

#include "model/app_action.h"
#include "model/prompt.h"
#include "model/settings/record_decoding.h"
#include "model/shortcut.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace quorvel {

class Workspace;

// A workflow: one capture with its options, an optional prompt, a destination and an
// ending, bound to a number of the Send list and optionally to a global shortcut.
struct CustomAction {
    // Where a workflow sends.
    class Place {
    public:
        enum class Kind { usual, app, choose, clipboard, folder };

        static Place usual() { return Place(Kind::usual); }
        static Place app(QString bundleID) { return Place(Kind::app, std::move(bundleID)); }
        static Place choose() { return Place(Kind::choose); }
        static Place clipboard() { return Place(Kind::clipboard); }
        static Place folder() { return Place(Kind::folder); }

        Kind kind() const { return placeKind; }
        // The application of an `app` place; empty for the others.
        const QString& bundleID() const { return appBundleID; }

        // {"usual": {}} or {"app": {"_0": "<bundle identifier>"}}, and so on.
        QJsonObject toJson() const;
        static Decoded<Place> fromJson(const QJsonValue& json);

        bool operator==(const Place&) const = default;

    private:
        explicit Place(Kind kind, QString bundleID = {})
            : placeKind(kind)
            , appBundleID(std::move(bundleID))
        {
        }
        Kind placeKind;
        QString appBundleID;
    };

    // What happens after the paste.
    enum class Ending { setting, pasteOnly, pasteAndSend };

    QUuid id;
    QString name; // may be empty
    AppAction capture = AppAction::screenshot;
    bool markUp = false;
    bool voice = false;
    std::optional<QUuid> promptID;
    Place place = Place::usual();
    Ending ending = Ending::setting;
    std::optional<Shortcut> shortcut;

    // The trimmed text of its prompt among the usable ones; none for a place that takes
    // no prompt (the clipboard, a folder) or a prompt that is gone, blank or past ninth.
    std::optional<QString> promptText(const QList<Prompt>& prompts) const;
    bool canMarkUp() const;

    // The display name of an application for a bundle identifier.
    using AppNamer = std::function<QString(const QString& bundleID)>;
    // One line that says what the workflow does. Without `appName` an app destination
    // is left unnamed, for a row that shows the app's icon instead.
    QString summary(const QList<Prompt>& prompts, const AppNamer& appName = {}) const;
    // The trimmed name, else the summary with the app named.
    QString shownName(const QList<Prompt>& prompts, const AppNamer& appName) const;

    QJsonObject toJson() const;
    static Decoded<CustomAction> fromJson(const QJsonValue& json);

    // The words that carry meaning, lower case, without stop words and "-ing".
    static QSet<QString> meaningWords(const QString& text);
    // The captures a workflow can use, in the order they are offered.
    static const QList<AppAction>& captureChoices();

    // The installed desktop app of Claude or of ChatGPT, when there is one.
    static std::optional<QString> installedClaudeID(const Workspace& workspace);
    static std::optional<QString> installedChatGPTID(const Workspace& workspace);
    // The ready-made workflows; recording comes with machines that can record.
    static QList<CustomAction> starterWorkflows(const QList<Prompt>& prompts, const std::optional<QString>& claudeID,
                                                const std::optional<QString>& chatGPTID, bool canRecord);

    bool operator==(const CustomAction&) const = default;
};

QString title(CustomAction::Ending ending);

template <> struct RawValues<CustomAction::Ending> {
    static constexpr std::array table{
        std::pair{CustomAction::Ending::setting, std::string_view("setting")},
        std::pair{CustomAction::Ending::pasteOnly, std::string_view("pasteOnly")},
        std::pair{CustomAction::Ending::pasteAndSend, std::string_view("pasteAndSend")},
    };
};

} // namespace quorvel
