#include "hub/workflows/custom_action_editor.h"

#include "hub/workflows/hub_symbol_button.h"
#include "hub/workflows/workflow_shortcut_field.h"
#include "model/localized_text.h"
#include "panels/controls/keycap.h"
#include "panels/controls/settings_group.h"
#include "panels/controls/styled_button.h"
#include "panels/controls/switch_row.h"
#include "panels/paint.h"
#include "panels/plain_label.h"
#include "panels/typeface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quorvel {
namespace {

// Wide enough for the longest choice ("As in General settings: let me choose each time").
constexpr qreal choiceWidth = 420;

QLabel* rowLabel(const QString& key, ColorScheme scheme)
{
    return plainLabel(localizedText(key), systemFont(14), Paint::ink.in(scheme));
}

template <typename V> QList<DropdownItem<V>> itemsOf(const QList<EditorChoice<V>>& choices)
{
    QList<DropdownItem<V>> items;
    for (const EditorChoice<V>& choice : choices)
        items.append({choice.value, DropdownRow{choice.title, choice.icon, {}, choice.dividerBefore}});
    return items;
}

template <typename V> QStringList titlesOf(const QList<EditorChoice<V>>& choices)
{
    QStringList titles;
    for (const EditorChoice<V>& choice : choices)
        titles << choice.title;
    return titles;
}

// A row of its label, flexible space and the choice.
template <typename V>
QWidget* choiceRow(const QString& labelKey, Dropdown<V>*& choice, const QList<EditorChoice<V>>& choices,
                   const V& selection, const WorkflowViewKit& kit, std::function<void(const V&)> onChoose)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    choice = new Dropdown<V>(kit.lists, kit.screens, itemsOf(choices), selection,
                             {localizedText(labelKey), QString(), choiceWidth});
    choice->setOnChoose(std::move(onChoose));
    line->addWidget(rowLabel(labelKey, kit.scheme), 0, Qt::AlignVCenter);
    line->addStretch(1);
    line->addWidget(choice, 0, Qt::AlignVCenter);
    return row;
}

} // namespace

CustomActionEditor::CustomActionEditor(CustomActionEditorModel* model, WorkflowViewKit kit, QWidget* parent)
    : QWidget(parent)
    , editorModel(model)
    , kit(kit)
    , layout(new QVBoxLayout(this))
{
    model->setParent(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(model, &CustomActionEditorModel::changed, this, &CustomActionEditor::refresh);
    rebuild();
}

QStringList CustomActionEditor::shape() const
{
    const EditorRows rows = editorModel->rows();
    QStringList parts{QString::number(editorModel->number()),
                      QStringLiteral("%1%2%3%4%5")
                          .arg(rows.options)
                          .arg(rows.markUp)
                          .arg(rows.voice)
                          .arg(rows.prompt)
                          .arg(rows.ending)};
    parts << titlesOf(editorModel->placeChoices()) << titlesOf(editorModel->endingChoices());
    if (rows.prompt)
        parts << titlesOf(editorModel->promptChoices());
    return parts;
}

void CustomActionEditor::refresh()
{
    const auto workflow = editorModel->workflow();
    if (!workflow)
        return;
    if (shape() != builtShape) {
        rebuild();
        return;
    }
    // The same controls: show the stored values in them, the name field keeping its cursor.
    if (name->text() != workflow->name)
        name->setText(workflow->name);
    name->setPlaceholderText(editorModel->summary());
    remove->setAccessibleName(localizedFormat(QStringLiteral("Delete %@"), {editorModel->title()}));
    capture->setSelection(workflow->capture);
    if (markUp)
        markUp->setChecked(workflow->markUp);
    if (voice)
        voice->setChecked(workflow->voice);
    if (prompt)
        prompt->setSelection(workflow->promptID);
    place->setSelection(workflow->place);
    if (ending)
        ending->setSelection(workflow->ending);
    shortcut->refresh();
    const std::optional<QString> problem = editorModel->shortcutMessage();
    message->setText(problem.value_or(QString()));
    message->setVisible(problem.has_value());
}

void CustomActionEditor::rebuild()
{
    const auto workflow = editorModel->workflow();
    if (!workflow)
        return;
    if (card) {
        layout->removeWidget(card);
        card->hide();
        card->deleteLater();
    }
    markUp = voice = nullptr;
    prompt = nullptr;
    ending = nullptr;

    card = new SettingsGroup;
    card->addRow(header(*workflow));
    card->addRow(choiceRow<AppAction>(QStringLiteral("Send"), capture, editorModel->captureChoices(), workflow->capture,
                                      kit, [this](const AppAction& value) { editorModel->setCapture(value); }));

    const EditorRows rows = editorModel->rows();
    if (rows.options) {
        auto* block = new QWidget;
        auto* column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        if (rows.markUp) {
            markUp = new SwitchRow(localizedText(QStringLiteral("Mark it up first")));
            markUp->setChecked(workflow->markUp);
            connect(markUp, &QAbstractButton::toggled, this, [this](bool on) { editorModel->setMarkUp(on); });
            column->addWidget(markUp);
        }
        if (rows.voice) {
            voice = new SwitchRow(localizedText(QStringLiteral("Then say something about it")));
            voice->setChecked(workflow->voice);
            connect(voice, &QAbstractButton::toggled, this, [this](bool on) { editorModel->setVoice(on); });
            column->addWidget(voice);
        }
        if (rows.prompt)
            column->addWidget(choiceRow<std::optional<QUuid>>(
                QStringLiteral("Prompt"), prompt, editorModel->promptChoices(), workflow->promptID, kit,
                [this](const std::optional<QUuid>& value) { editorModel->setPromptID(value); }));
        card->addRow(block);
    }

    card->addRow(
        choiceRow<CustomAction::Place>(QStringLiteral("To"), place, editorModel->placeChoices(), workflow->place, kit,
                                       [this](const CustomAction::Place& value) { editorModel->setPlace(value); }));
    if (rows.ending)
        card->addRow(choiceRow<CustomAction::Ending>(
            QStringLiteral("Then"), ending, editorModel->endingChoices(), workflow->ending, kit,
            [this](const CustomAction::Ending& value) { editorModel->setEnding(value); }));
    card->addRow(shortcutSection());

    layout->addWidget(card);
    builtShape = shape();
    refresh();
}

QWidget* CustomActionEditor::header(const CustomAction& workflow)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    const int number = editorModel->number();
    line->addWidget(new Keycap(KeycapFace{QString::number(number), false, 11}), 0, Qt::AlignVCenter);

    name = new QLineEdit(workflow.name);
    name->setFont(systemFont(13));
    name->setPlaceholderText(editorModel->summary());
    name->setAccessibleName(localizedFormat(QStringLiteral("Name of workflow %@"), {QString::number(number)}));
    connect(name, &QLineEdit::textEdited, this, [this](const QString& text) { editorModel->setName(text); });
    line->addWidget(name, 1, Qt::AlignVCenter);

    moveUp = nullptr;
    if (!editorModel->isFirst()) {
        moveUp = new HubSymbolButton(TextOnlyButton{}, QStringLiteral("arrow.up"), 13,
                                     localizedText(QStringLiteral("Move up")),
                                     localizedText(QStringLiteral("Move up, so it takes the number before")));
        connect(moveUp, &QAbstractButton::clicked, editorModel, &CustomActionEditorModel::moveUp);
        line->addWidget(moveUp, 0, Qt::AlignVCenter);
    }
    done = new StyledButton(QuietButton{}, localizedText(QStringLiteral("Done")));
    connect(done, &QAbstractButton::clicked, editorModel, &CustomActionEditorModel::done);
    line->addWidget(done, 0, Qt::AlignVCenter);
    remove = new HubSymbolButton(TextOnlyButton{}, QStringLiteral("trash"), 14,
                                 localizedFormat(QStringLiteral("Delete %@"), {editorModel->title()}),
                                 localizedText(QStringLiteral("Delete this workflow")));
    connect(remove, &QAbstractButton::clicked, editorModel, &CustomActionEditorModel::deleteWorkflow);
    line->addWidget(remove, 0, Qt::AlignVCenter);
    return row;
}

QWidget* CustomActionEditor::shortcutSection()
{
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* row = new QHBoxLayout;
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    words->addWidget(rowLabel(QStringLiteral("Shortcut"), kit.scheme));
    words->addWidget(plainLabel(localizedText(QStringLiteral("Optional. Runs it from any app.")), systemFont(12),
                                Paint::mutedInk.in(kit.scheme)));
    row->addLayout(words);
    row->addStretch(1);
    WorkflowShortcutField::Hooks hooks;
    hooks.value = [this]() -> std::optional<Shortcut> {
        const auto workflow = editorModel->workflow();
        return workflow ? workflow->shortcut : std::nullopt;
    };
    hooks.label = [this] { return editorModel->title(); };
    hooks.onChange = [model = QPointer(editorModel)](std::optional<Shortcut> value) -> std::optional<ShortcutProblem> {
        return model ? model->shortcutChanged(value) : std::nullopt;
    };
    hooks.onCancel = [model = QPointer(editorModel)] {
        if (model)
            model->shortcutCancelled();
    };
    shortcut = new WorkflowShortcutField(kit.recorder, kit.layout, std::move(hooks));
    row->addWidget(shortcut, 0, Qt::AlignVCenter);
    column->addLayout(row);

    message = plainLabel(QString(), systemFont(12), Paint::signal.in(kit.scheme));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignRight);
    message->hide();
    column->addWidget(message);
    return section;
}

} // namespace quorvel
