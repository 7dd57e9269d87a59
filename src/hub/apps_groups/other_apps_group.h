#pragma once

#include "hub/apps_groups/other_apps_editor.h"

#include "panels/controls/settings_group.h"
#include <QAbstractButton>

#include <QPointer>
#include <QWidget>

class QLabel;

namespace quorvel {

// A one-click suggestion: the application's icon and name with a plus, on a capsule.
class SuggestionChip final : public QAbstractButton {
    Q_OBJECT
public:
    SuggestionChip(const AgentTarget& target, const std::optional<QIcon>& icon, QWidget* parent = nullptr);

    const QString& bundleID() const { return id; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString id;
};

// The Apps page's "Other apps" card: the applications added as destinations with Remove,
// the installed ones suggested as chips under "On this computer", and "Choose any app…".
class OtherAppsGroup final : public QWidget {
    Q_OBJECT
public:
    explicit OtherAppsGroup(OtherAppsEditor::Services services, QWidget* parent = nullptr);

    OtherAppsEditor& editor() { return model; }
    SettingsGroup* card() const { return group; }
    // One per added application, in order.
    const QList<QAbstractButton*>& removeButtons() const { return removes; }
    const QList<SuggestionChip*>& chips() const { return suggestionChips; }
    QWidget* chipFlow() const { return flow; } // none without suggestions
    QAbstractButton* chooseButton() const { return choose; }
    QLabel* errorText() const { return error; } // none without a refusal

private:
    void rebuild();
    QWidget* addedRow(const AgentTarget& app);
    QWidget* suggestionsBlock(const QList<AgentTarget>& suggestions);
    QWidget* chooseRow();

    OtherAppsEditor model;
    Preferences& preferences;
    AgentTargets& targets;
    QPointer<SettingsGroup> group;
    QList<QAbstractButton*> removes;
    QList<SuggestionChip*> suggestionChips;
    QWidget* flow = nullptr;
    QAbstractButton* choose = nullptr;
    QLabel* error = nullptr;
};

} // namespace quorvel
