#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace quorvel {

// What the update panel shows, and the actions its buttons run. Each action answers once:
// after a button ran, every button waits until the stage changes, so a double click or
// Install followed by Esc never answers twice.
class UpdatePanelModel final : public QObject {
    Q_OBJECT
public:
    struct Stage {
        enum class Kind { found, downloading, checking, preparing, installing };
        Kind kind = Kind::checking;
        bool ready = false; // found: already downloaded
        std::optional<double> progress; // downloading: 0 to 1, none until the length is known

        static Stage found(bool ready) { return {Kind::found, ready, {}}; }
        static Stage downloading(std::optional<double> progress) { return {Kind::downloading, false, progress}; }
        static Stage checking() { return {Kind::checking, false, {}}; }
        static Stage preparing() { return {Kind::preparing, false, {}}; }
        static Stage installing() { return {Kind::installing, false, {}}; }
        bool operator==(const Stage&) const = default;
    };

    enum class Button { whatsNew, later, install, cancel };

    // What one stage draws: texts already translated, the bar's fraction (none: no bar)
    // and the buttons from the leading edge, a flexible space before the first but
    // "What's new".
    struct Content {
        QString title;
        QString subtitle;
        std::optional<double> bar;
        QList<Button> buttons;
        bool closeButton = false;
    };

    explicit UpdatePanelModel(QObject* parent = nullptr);

    const Stage& stage() const { return current; }
    void setStage(const Stage& stage);
    const QString& version() const { return shownVersion; }
    void setVersion(const QString& version);
    const std::optional<QUrl>& notes() const { return notesAddress; }
    void setNotes(const std::optional<QUrl>& notes) { notesAddress = notes; }

    void setOnInstall(std::function<void()> action) { onInstall = std::move(action); }
    void setOnLater(std::function<void()> action) { onLater = std::move(action); }
    void setOnCancel(std::function<void()> action) { onCancel = std::move(action); }

    // The buttons' actions; each runs only while the buttons are enabled.
    void install();
    void later();
    void cancel();
    // Esc: Later in the found stage, Cancel while checking or downloading, else nothing.
    void escape();
    bool buttonsEnabled() const { return !answered; }

    Content content() const;
    static QString title(const Stage& stage, const QString& version);
    static QString buttonTitle(Button button, bool ready);

Q_SIGNALS:
    void changed();

private:
    void answer(const std::function<void()>& action);

    Stage current;
    QString shownVersion;
    std::optional<QUrl> notesAddress;
    std::function<void()> onInstall;
    std::function<void()> onLater;
    std::function<void()> onCancel;
    bool answered = false;
};

} // namespace quorvel
