#include "hub/settings/shortcut_row.h"

#include "hub/settings/shortcut_field.h"
#include "model/localized_text.h"
#include "panels/controls/styled_button.h"
#include "panels/paint.h"
#include "panels/plain_label.h"
#include "panels/typeface.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

ShortcutRow::ShortcutRow(AppAction action, HotkeyCenter& center, ShortcutRecorder& recorder,
                         const KeyboardLayout& layout, Options options, QWidget* parent)
    : QWidget(parent)
    , rowModel(action, center)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    if (options.showTitle) {
        title = plainLabel(settingsTitle(action), systemFont(14), Paint::ink.in(this));
        line->addWidget(title, 0, Qt::AlignVCenter);
    }
    line->addStretch(1);
    shortcutField = new ShortcutField(
        recorder, layout, {settingsTitle(action), options.showsChange},
        [this](std::optional<Shortcut> shortcut) { return rowModel.change(shortcut); },
        [this] { rowModel.cancelled(); });
    line->addWidget(shortcutField, 0, Qt::AlignVCenter);
    reset = new StyledButton(TextOnlyButton{}, localizedText(QStringLiteral("Reset")));
    connect(reset, &QAbstractButton::clicked, this, [this] { rowModel.reset(); });
    line->addWidget(reset, 0, Qt::AlignVCenter);
    column->addLayout(line);

    message = plainLabel(QString(), systemFont(12), Paint::signal.in(this));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignRight);
    column->addWidget(message);

    connect(&rowModel, &ShortcutRowModel::changed, this, &ShortcutRow::refresh);
    refresh();
}

void ShortcutRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        applyColours();
}

void ShortcutRow::applyColours()
{
    const auto recolour = [](QLabel* label, const QColor& colour) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    };
    if (title)
        recolour(title, Paint::ink.in(this));
    recolour(message, Paint::signal.in(this));
}

ShortcutRow::~ShortcutRow()
{
    // A field that records ends its recording as it goes, calling back into the model.
    delete shortcutField;
}

void ShortcutRow::setProblem(const std::optional<ShortcutProblem>& problem)
{
    handedIn = problem;
    refresh();
}

QString ShortcutRow::messageText() const
{
    return message->isHidden() ? QString() : message->text();
}

void ShortcutRow::refresh()
{
    shortcutField->setValue(rowModel.current());
    reset->setVisible(rowModel.showsReset());
    const std::optional<QString> text = rowModel.message(handedIn);
    message->setText(text.value_or(QString()));
    message->setVisible(text.has_value());
}

} // namespace quorvel
