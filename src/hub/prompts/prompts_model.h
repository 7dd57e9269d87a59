#pragma once

#include "model/app_action.h"
#include "model/prompt.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

namespace quorvel {

class Preferences;

// The saved prompts as the settings edit them: numbered as the Send list numbers them,
// at most nine, every edit written straight into the settings.
class PromptsModel final : public QObject {
    Q_OBJECT
public:
    // One per number key.
    static constexpr int limit = 9;

    explicit PromptsModel(Preferences& preferences, QObject* parent = nullptr);

    QList<Prompt> prompts() const;

    // The prompt's number among the usable prompts, or "–" when it has none.
    static QString numberLabel(const Prompt& prompt, const QList<Prompt>& prompts);
    QString numberLabel(const Prompt& prompt) const { return numberLabel(prompt, prompts()); }
    // Read by assistive technology for the prompt's delete button.
    static QString deleteLabel(const Prompt& prompt);

    bool canAdd() const { return prompts().size() < limit; }
    // The line beside the add button, saying how far the list may grow.
    QString hint() const;

    void add();
    void remove(const QUuid& id);
    void setName(const QUuid& id, const QString& name);
    void setText(const QUuid& id, const QString& text);
    void setAddTo(const QUuid& id, std::optional<AppAction> action);

Q_SIGNALS:
    // The stored list changed, here or elsewhere.
    void changed();

private:
    template <typename Edit> void edit(const QUuid& id, Edit&& change);

    Preferences& preferences;
};

} // namespace quorvel
