#include "hub/workflows/workflows_page.h"

#include "hub/workflows/custom_action_editor.h"
#include "hub/workflows/workflow_row.h"
#include "model/localized_text.h"
#include "panels/controls/settings_group.h"
#include "panels/controls/settings_page.h"
#include "panels/controls/styled_button.h"
#include "panels/dropdown/dropdown.h"
#include "panels/paint.h"
#include "panels/plain_label.h"
#include "panels/typeface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {
namespace {

QString readyMadeNames(const QList<CustomAction>& samples)
{
    QStringList names;
    for (const CustomAction& sample : samples)
        names << sample.name;
    return names.join(QLatin1Char('\n'));
}

} // namespace

WorkflowListView::WorkflowListView(WorkflowListModel& model, CustomActionEditorModel::Services editorServices,
                                   WorkflowViewKit kit, QWidget* parent)
    : QWidget(parent)
    , model(model)
    , editorServices(editorServices)
    , kit(kit)
    , layout(new QVBoxLayout(this))
{
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    connect(&model, &WorkflowListModel::changed, this, &WorkflowListView::refresh);
    connect(&model, &WorkflowListModel::openChanged, this, &WorkflowListView::refresh);
    rebuild();
}

QStringList WorkflowListView::structure() const
{
    const QList<CustomAction> workflows = model.workflows();
    QStringList parts{model.openID().value_or(QUuid()).toString()};
    for (const CustomAction& workflow : workflows)
        parts << workflow.id.toString();
    // The ready-made ones follow the installed apps and the saved prompts.
    parts << readyMadeNames(model.readyMade());
    if (workflows.isEmpty())
        for (const CustomAction& sample : model.readyMade())
            parts << model.summary(sample);
    return parts;
}

void WorkflowListView::refresh()
{
    if (structure() != builtStructure) {
        rebuild();
        return;
    }
    // The same elements: cards whose text changed are made again; the editor keeps
    // itself up to date, so typing in it keeps its place.
    const QList<CustomAction> workflows = model.workflows();
    for (int index = 0; index < workflows.size(); ++index) {
        auto* card = qobject_cast<WorkflowRow*>(shownElements.at(index));
        if (!card || card->shown() == WorkflowRow::content(model, workflows.at(index), kit.layout))
            continue;
        auto* fresh = new WorkflowRow(model, workflows.at(index), kit);
        delete layout->replaceWidget(card, fresh);
        card->hide();
        card->deleteLater();
        shownElements[index] = fresh;
    }
    if (noteLabel)
        noteLabel->setText(model.note());
}

void WorkflowListView::rebuild()
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    shownElements.clear();
    emptyButtons.clear();
    openEditor = nullptr;
    noteLabel = nullptr;
    readyMade = nullptr;
    add = nullptr;

    const QList<CustomAction> workflows = model.workflows();
    if (workflows.isEmpty()) {
        layout->addWidget(emptyState());
    } else {
        for (const CustomAction& workflow : workflows) {
            QWidget* element = nullptr;
            if (model.openID() == workflow.id) {
                openEditor =
                    new CustomActionEditor(new CustomActionEditorModel(model, workflow.id, editorServices), kit);
                element = openEditor;
            } else {
                element = new WorkflowRow(model, workflow, kit);
            }
            shownElements.append(element);
            layout->addWidget(element);
        }
        layout->addWidget(addRow());
    }
    builtStructure = structure();
}

QWidget* WorkflowListView::emptyState()
{
    auto* group =
        new SettingsGroup(QStringLiteral("No workflows yet"),
                          QStringLiteral("Pick a ready-made one to see how it works. You can change anything about "
                                         "it afterwards."));
    for (const CustomAction& sample : model.readyMade()) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        auto* words = new QVBoxLayout;
        words->setSpacing(2);
        words->addWidget(plainLabel(sample.name, systemFont(14), Paint::ink.in(kit.scheme)));
        const QString summary = model.summary(sample);
        if (showsSummaryLine(sample.name, summary)) {
            QLabel* line = plainLabel(summary, systemFont(12), Paint::mutedInk.in(kit.scheme));
            // At most two lines.
            line->setWordWrap(true);
            line->setMaximumHeight(2 * line->fontMetrics().lineSpacing());
            words->addWidget(line);
        }
        line->addLayout(words, 1);
        line->addSpacing(8);
        auto* addSample = new StyledButton(QuietButton{}, localizedText(QStringLiteral("Add")));
        addSample->setAccessibleName(localizedFormat(QStringLiteral("Add %@"), {sample.name}));
        connect(addSample, &QAbstractButton::clicked, &model, [this, sample] { model.add(sample, false); });
        line->addWidget(addSample, 0, Qt::AlignVCenter);
        emptyButtons.append(addSample);
        group->addRow(row);
    }
    auto* last = new QWidget;
    auto* line = new QHBoxLayout(last);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(
        plainLabel(localizedText(QStringLiteral("Or start from nothing")), systemFont(14), Paint::ink.in(kit.scheme)));
    line->addStretch(1);
    auto* blank = new StyledButton(QuietButton{}, localizedText(QStringLiteral("Add a workflow")));
    connect(blank, &QAbstractButton::clicked, &model, &WorkflowListModel::addBlank);
    line->addWidget(blank, 0, Qt::AlignVCenter);
    emptyButtons.append(blank);
    group->addRow(last);
    return group;
}

QWidget* WorkflowListView::addRow()
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    noteLabel = plainLabel(model.note(), systemFont(12), Paint::mutedInk.in(kit.scheme));
    noteLabel->setWordWrap(true);
    line->addWidget(noteLabel, 1, Qt::AlignVCenter);

    QList<DropdownMenuButton::Entry> entries;
    for (const CustomAction& sample : model.readyMade())
        entries.append({sample.name, [model = &model, sample] { model->add(sample, false); }});
    readyMade = new DropdownMenuButton(kit.lists, kit.screens, localizedText(QStringLiteral("Add a ready-made one")),
                                       std::move(entries));
    add = new StyledButton(QuietButton{}, localizedText(QStringLiteral("Add a workflow")));
    connect(add, &QAbstractButton::clicked, &model, &WorkflowListModel::addBlank);
    const bool canAdd = model.canAdd();
    readyMade->setEnabled(canAdd);
    add->setEnabled(canAdd);
    line->addWidget(readyMade, 0, Qt::AlignVCenter);
    line->addWidget(add, 0, Qt::AlignVCenter);
    return row;
}

ActionsTab::ActionsTab(WorkflowListModel::Services listServices, CustomActionEditorModel::Services editorServices,
                       WorkflowViewKit kit, QWidget* parent)
    : QWidget(parent)
    , listModel(new WorkflowListModel(std::move(listServices), this))
    , settingsPage(new SettingsPage(QStringLiteral("Your workflows"), SettingsPage::usualWidth))
{
    QLabel* intro = plainLabel(
        localizedText(QStringLiteral("Build a workflow once: what to capture, what goes with it, where it goes and "
                                     "whether it's sent. Then one key runs all of it, with nothing left to pick. In "
                                     "the Send list, 1 to 9 run them. A shortcut runs one from anywhere.")),
        systemFont(13), Paint::mutedInk.in(kit.scheme));
    intro->setWordWrap(true);
    settingsPage->addContent(intro);
    listView = new WorkflowListView(*listModel, editorServices, kit);
    settingsPage->addContent(listView);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(settingsPage);
}

} // namespace quorvel
