#include "hub/prompts/prompt_editor.h"

#include "hub/prompts/prompts_model.h"
#include "hub/workflows/hub_symbol_button.h"
#include "model/localized_text.h"
#include "panels/controls/keycap.h"
#include "panels/paint.h"
#include "panels/plain_label.h"
#include "panels/typeface.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace quorvel {
namespace {

constexpr int indent = 34;
constexpr int leastLines = 2;
constexpr int mostLines = 6;

QList<DropdownItem<std::optional<AppAction>>> addToItems()
{
    QList<DropdownItem<std::optional<AppAction>>> items{
        {std::nullopt, DropdownRow{localizedText(QStringLiteral("No, only when picked"))}}};
    for (const AppAction action : Prompt::addToChoices())
        items.append({action, DropdownRow{settingsTitle(action)}});
    return items;
}

// A number's cap; a dash takes the room of a digit, so the name fields line up.
Keycap* makeNumberCap(const QString& number)
{
    auto* cap = new Keycap(KeycapFace{number, false, 11});
    cap->setFixedWidth(qCeil(KeycapFace{QStringLiteral("8"), false, 11}.naturalSize().width()));
    return cap;
}

QHBoxLayout* indented(QHBoxLayout* row)
{
    row->setContentsMargins(indent, 0, 0, 0);
    return row;
}

} // namespace

PromptEditor::PromptEditor(PromptsModel& model, const Prompt& prompt, DropdownList& lists, Screens& screens,
                           ColorScheme scheme, QWidget* parent)
    : QWidget(parent)
    , model(model)
    , promptID(prompt.id)
    , header(new QHBoxLayout)
    , cap(makeNumberCap(QString()))
    , name(new QLineEdit)
    , remove(new HubSymbolButton(TextOnlyButton{}, QStringLiteral("trash"), 14, QString(),
                                 localizedText(QStringLiteral("Delete this prompt"))))
    , text(new QTextEdit)
    , addTo(new AddToChoice(lists, screens, addToItems(), prompt.addTo,
                            {localizedText(QStringLiteral("Add automatically")), QString(), 300}))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    header->setSpacing(10);
    name->setPlaceholderText(localizedText(QStringLiteral("Short name")));
    name->setFont(systemFont(13));
    header->addWidget(cap, 0, Qt::AlignVCenter);
    header->addWidget(name, 1, Qt::AlignVCenter);
    header->addWidget(remove, 0, Qt::AlignVCenter);
    column->addLayout(header);

    text->setPlaceholderText(localizedText(QStringLiteral("What goes in with what you send")));
    text->setFont(systemFont(13));
    text->setTabChangesFocus(true);
    text->setAcceptRichText(false);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* textRow = indented(new QHBoxLayout);
    textRow->addWidget(text);
    column->addLayout(textRow);

    auto* addRow = indented(new QHBoxLayout);
    addRow->setSpacing(8);
    addRow->addWidget(
        plainLabel(localizedText(QStringLiteral("Add automatically")), systemFont(12), Paint::mutedInk.in(scheme)), 0,
        Qt::AlignVCenter);
    addRow->addWidget(addTo, 0, Qt::AlignVCenter);
    addRow->addStretch(1);
    column->addLayout(addRow);

    connect(name, &QLineEdit::textEdited, this, [this](const QString& value) { this->model.setName(promptID, value); });
    connect(text, &QTextEdit::textChanged, this, [this] {
        fitText();
        // Showing the stored text fires this too; only the user's edits are written.
        if (!showingStored)
            this->model.setText(promptID, text->toPlainText());
    });
    connect(text->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &PromptEditor::fitText);
    addTo->setOnChoose([this](const std::optional<AppAction>& action) { this->model.setAddTo(promptID, action); });
    connect(remove, &QAbstractButton::clicked, this, [this] { this->model.remove(promptID); });

    showPrompt(prompt, PromptsModel::numberLabel(prompt, model.prompts()));
    fitText();
}

void PromptEditor::showPrompt(const Prompt& prompt, const QString& number)
{
    if (cap->face().text != number) {
        auto* fresh = makeNumberCap(number);
        delete header->replaceWidget(cap, fresh);
        delete cap;
        cap = fresh;
    }
    if (name->text() != prompt.name)
        name->setText(prompt.name);
    if (text->toPlainText() != prompt.text) {
        showingStored = true;
        text->setPlainText(prompt.text);
        showingStored = false;
    }
    addTo->setSelection(prompt.addTo);
    remove->setAccessibleName(PromptsModel::deleteLabel(prompt));
}

void PromptEditor::fitText()
{
    // The field grows with its text from two lines to six, then scrolls.
    const qreal line = QFontMetricsF(text->font()).lineSpacing();
    const qreal margins = 2 * text->document()->documentMargin();
    const qreal content =
        std::clamp(text->document()->size().height(), leastLines * line + margins, mostLines * line + margins);
    text->setFixedHeight(int(std::ceil(content)) + 2 * text->frameWidth());
}

} // namespace quorvel
