#include "sendlist/picker_model.h"

#include "model/agents/agent_registry.h"
#include "platform/background_queue.h"
#include "platform/defaults.h"

#include <QCoreApplication>
#include <QPointer>

namespace quorvel {

namespace {

const QString lastAgentKey = QStringLiteral("lastAgentID");

PickerModel::Background orPool(PickerModel::Background background)
{
    if (background)
        return background;
    return [](std::function<void()> work) { runInBackground(QualityOfService::userInitiated, std::move(work)); };
}

} // namespace

PickerModel::PickerModel(QList<AgentTarget> agents, std::optional<QString> lastID, std::optional<QString> hereID)
    : lastID(std::move(lastID))
    , hereID(std::move(hereID))
    , numbered(std::move(agents))
{
}

std::shared_ptr<PickerModel> PickerModel::forCapture(const AgentRegistry& registry, const Defaults& defaults,
                                                     ChatTabReader chatTabs, Background background)
{
    const auto usual = registry.usualTarget();
    std::optional<QString> last = usual ? std::optional<QString>(usual->bundleID) : defaults.text(lastAgentKey);
    auto model = std::make_shared<PickerModel>(registry.sendableTargets().mid(0, maxAgents), last, std::nullopt);
    model->others = registry.otherOpenApps().mid(0, maxOthers);
    if (last) {
        for (int row = 0; row < model->numbered.size(); ++row) {
            if (model->numbered[row].bundleID == *last) {
                model->highlighted = row;
                break;
            }
        }
    }
    model->addChatTabs(std::move(chatTabs), std::move(background));
    return model;
}

void PickerModel::addChatTabs(ChatTabReader chatTabs, Background background)
{
    if (!chatTabs)
        return;
    QPointer<PickerModel> self(this);
    orPool(std::move(background))([self, chatTabs = std::move(chatTabs)] {
        const QList<AgentTarget> tabs = chatTabs();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, tabs] {
                if (!self)
                    return;
                self->numbered = withTabs(self->numbered, tabs);
                Q_EMIT self->agentsChanged();
                if (self->onChange)
                    self->onChange();
            },
            Qt::QueuedConnection);
    });
}

void PickerModel::setIndex(int row)
{
    if (row == highlighted)
        return;
    highlighted = row;
    Q_EMIT indexChanged();
}

std::optional<AgentTarget> PickerModel::target(int row) const
{
    if (row < 0 || row >= targetCount())
        return std::nullopt;
    return row < numbered.size() ? numbered[row] : others[row - numbered.size()];
}

QList<AgentTarget> PickerModel::withTabs(QList<AgentTarget> agents, const QList<AgentTarget>& tabs)
{
    agents.append(tabs);
    return agents.mid(0, maxAgents);
}

} // namespace quorvel
