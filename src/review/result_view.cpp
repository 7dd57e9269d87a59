#include "review/result_view.h"

#include "model/localized_text.h"
#include "panels/agent_icon.h"
#include "panels/controls/close_button.h"
#include "panels/controls/rounded_thumbnail.h"
#include "panels/controls/styled_button.h"
#include "panels/paint.h"
#include "panels/panel/panel_chrome.h"
#include "panels/plain_label.h"
#include "panels/typeface.h"
#include "review/countdown_bar.h"
#include "review/result_title.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr QSize thumbnailSize(40, 30);
constexpr qreal moveIconSize = 16;
constexpr int rowSpacing = 8;

ButtonStyle styleOf(ResultButtons::Style style)
{
    if (style == ResultButtons::Style::primary)
        return ActionButton{};
    return QuietButton{};
}

} // namespace

ResultView::ResultView(Fields fields, const Services& services, QWidget* parent)
    : QWidget(parent)
    , data(std::move(fields))
    , scheme(services.scheme)
{
    QList<QString> titles;
    for (const ResultAction& action : data.actions)
        titles.append(action.title);
    placed = resultButtons(data.isProblem, titles);

    auto* content = new QWidget;
    content->setFixedWidth(contentWidth);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(makeHeader(services));
    if (!data.moves.isEmpty())
        column->addWidget(makeMoveRow());
    if (placed.dismiss || !placed.row.isEmpty())
        column->addWidget(makeButtonRow());

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new PanelChrome(content));

    if (data.lifetime)
        bar = new CountdownBar(services.scheduler, *data.lifetime, data.shownFor, data.onDismiss, this);
}

QWidget* ResultView::makeHeader(const Services& services)
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    if (!data.thumbnail.isNull())
        row->addWidget(new RoundedThumbnail(data.thumbnail, thumbnailSize));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString title = localizedText(data.title);
    const QString appName = data.app.value_or(QString());
    const QImage icon = appName.isEmpty() || !services.appIcon ? QImage() : services.appIcon(appName);
    texts->addWidget(new ResultTitle(title, appName, icon, Paint::ink.in(scheme)));
    if (data.message) {
        QLabel* message = plainLabel(localizedText(*data.message), systemFont(12), Paint::mutedInk.in(scheme));
        message->setWordWrap(true);
        message->setMaximumHeight(3 * message->fontMetrics().lineSpacing());
        texts->addWidget(message);
    }
    row->addLayout(texts, 1);

    if (placed.header)
        row->addWidget(actionButton(*placed.header));
    row->addWidget(new CloseButton(QStringLiteral("Close this message."), data.onDismiss, services.tips));
    return header;
}

QWidget* ResultView::makeMoveRow()
{
    const auto moveButton = [this](const MoveChoice& move, bool withName) {
        auto* label = new QWidget;
        auto* row = new QHBoxLayout(label);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        if (!move.icon.isNull())
            row->addWidget(new AgentIcon(move.icon, moveIconSize));
        if (withName)
            row->addWidget(plainLabel(move.name, systemFont(12), Paint::ink.in(scheme)));
        auto* button = new StyledButton(QuietButton{}, label);
        button->setAccessibleName(localizedFormat(QStringLiteral("Move to %@"), {move.name}));
        connect(button, &QAbstractButton::clicked, this, [run = move.run] {
            if (run)
                run();
        });
        return button;
    };

    QLabel* label =
        plainLabel(Translations::lookup(QStringLiteral("Move to")), systemFont(12), Paint::mutedInk.in(scheme));
    QList<StyledButton*> named;
    QList<StyledButton*> icons;
    MoveRowWidths widths{qreal(label->sizeHint().width()), {}, {}};
    for (const MoveChoice& move : data.moves) {
        named.append(moveButton(move, true));
        icons.append(moveButton(move, false));
        widths.named.append(named.back()->sizeHint().width());
        widths.iconOnly.append(icons.back()->sizeHint().width());
    }
    arrangement = quorvel::moveArrangement(widths, contentWidth, rowSpacing);

    auto* moves = new QWidget;
    auto* row = new QHBoxLayout(moves);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(rowSpacing);
    if (*arrangement == MoveArrangement::iconsOnly)
        delete label;
    else
        row->addWidget(label);
    const bool withNames = *arrangement == MoveArrangement::labelAndNames;
    for (StyledButton* button : withNames ? named : icons)
        row->addWidget(button);
    qDeleteAll(withNames ? icons : named);
    row->addStretch();
    return moves;
}

QWidget* ResultView::makeButtonRow()
{
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(rowSpacing);
    row->addStretch();
    if (placed.dismiss) {
        auto* dismiss = new StyledButton(QuietButton{}, Translations::lookup(QStringLiteral("Dismiss")));
        connect(dismiss, &QAbstractButton::clicked, this, [onDismiss = data.onDismiss] {
            if (onDismiss)
                onDismiss();
        });
        row->addWidget(dismiss);
    }
    for (const ResultButtons::Placed& button : placed.row)
        row->addWidget(actionButton(button));
    return buttons;
}

QWidget* ResultView::actionButton(const ResultButtons::Placed& button)
{
    const ResultAction& action = data.actions[button.action];
    auto* widget = new StyledButton(styleOf(button.style), localizedText(action.title));
    connect(widget, &QAbstractButton::clicked, this, [run = action.run] {
        if (run)
            run();
    });
    return widget;
}

} // namespace quorvel
