#include "hub/apps_groups/other_apps_group.h"

#include "hub/tinted_label.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "panels/controls/settings_group.h"
#include "panels/controls/styled_button.h"
#include "panels/flow_row.h"
#include "panels/paint.h"
#include "panels/symbols.h"
#include "panels/typeface.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

namespace {

constexpr int rowIconSide = 22;
constexpr qreal chipIconSide = 16;
constexpr qreal chipGap = 6;
constexpr qreal plusSide = 10;
constexpr QMarginsF chipPadding{9, 5, 9, 5};

QFont chipFont()
{
    return systemFont(12, QFont::Medium);
}

} // namespace

SuggestionChip::SuggestionChip(const AgentTarget& target, const std::optional<QIcon>& icon, QWidget* parent)
    : QAbstractButton(parent)
    , id(target.bundleID)
{
    setText(target.name);
    if (icon)
        setIcon(*icon);
    setToolTip(localizedFormat(QStringLiteral("Add %@"), {target.name}));
    setAccessibleName(toolTip());
    setCursor(Qt::PointingHandCursor);
}

QSize SuggestionChip::sizeHint() const
{
    const QFontMetricsF metrics(chipFont());
    qreal width = metrics.horizontalAdvance(text()) + chipGap + plusSide;
    if (!icon().isNull())
        width += chipIconSide + chipGap;
    const qreal height = std::max(metrics.height(), chipIconSide);
    return QSizeF(width + chipPadding.left() + chipPadding.right(), height + chipPadding.top() + chipPadding.bottom())
        .toSize();
}

void SuggestionChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(Paint::raised.in(this));
    painter.drawRoundedRect(face, face.height() / 2, face.height() / 2);
    if (isDown()) {
        painter.setBrush(Paint::highlight.in(this));
        painter.drawRoundedRect(face, face.height() / 2, face.height() / 2);
    }
    const QRectF inner = face.marginsRemoved(chipPadding);
    qreal x = inner.left();
    if (!icon().isNull()) {
        const QRectF box(x, inner.center().y() - chipIconSide / 2, chipIconSide, chipIconSide);
        icon().paint(&painter, box.toAlignedRect());
        x += chipIconSide + chipGap;
    }
    painter.setFont(chipFont());
    painter.setPen(Paint::ink.in(this));
    const qreal textWidth = QFontMetricsF(chipFont()).horizontalAdvance(text());
    painter.drawText(QRectF(x, inner.top(), textWidth + 1, inner.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    x += textWidth + chipGap;
    drawSymbol(painter, u"plus", QRectF(x, inner.center().y() - plusSide / 2, plusSide, plusSide), plusSide,
               QFont::Bold, Paint::mutedInk.in(this));
}

OtherAppsGroup::OtherAppsGroup(OtherAppsEditor::Services services, QWidget* parent)
    : QWidget(parent)
    , model(services)
    , preferences(services.preferences)
    , targets(services.targets)
{
    auto* holder = new QVBoxLayout(this);
    holder->setContentsMargins(0, 0, 0, 0);
    connect(&model, &OtherAppsEditor::changed, this, &OtherAppsGroup::rebuild);
    connect(&preferences, &Preferences::extraAppIDsChanged, this, &OtherAppsGroup::rebuild);
    // An application made an AI app on the same page is no longer suggested here.
    connect(&preferences, &Preferences::customAgentIDsChanged, this, &OtherAppsGroup::rebuild);
    connect(&preferences, &Preferences::usualPlaceChanged, this, &OtherAppsGroup::rebuild);
    rebuild();
}

void OtherAppsGroup::rebuild()
{
    // The old card goes on the next turn: its buttons may be reporting a click now.
    if (group) {
        group->hide();
        group->deleteLater();
    }
    group = new SettingsGroup(QStringLiteral("Other apps"), model.note());
    removes.clear();
    for (const AgentTarget& app : model.addedApps())
        group->addRow(addedRow(app));
    suggestionChips.clear();
    flow = nullptr;
    if (const QList<AgentTarget> suggestions = model.suggestions(); !suggestions.isEmpty())
        group->addRow(suggestionsBlock(suggestions));
    group->addRow(chooseRow());
    layout()->addWidget(group);
}

QWidget* OtherAppsGroup::addedRow(const AgentTarget& app)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    if (const auto icon = targets.icon(app)) {
        auto* picture = new QLabel;
        picture->setPixmap(icon->pixmap(rowIconSide, rowIconSide));
        picture->setFixedSize(rowIconSide, rowIconSide);
        picture->setScaledContents(true);
        line->addWidget(picture, 0, Qt::AlignVCenter);
    }
    line->addWidget(new TintedLabel(app.name, systemFont(14), Paint::ink), 0, Qt::AlignVCenter);
    line->addStretch(1);
    auto* remove = new StyledButton(TextOnlyButton{}, localizedText(QStringLiteral("Remove")));
    connect(remove, &QAbstractButton::clicked, this, [this, id = app.bundleID] { model.remove(id); });
    removes.append(remove);
    line->addWidget(remove, 0, Qt::AlignVCenter);
    return row;
}

QWidget* OtherAppsGroup::suggestionsBlock(const QList<AgentTarget>& suggestions)
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new TintedLabel(localizedText(QStringLiteral("On this computer")), systemFont(12, QFont::Medium),
                                      Paint::mutedInk));
    flow = new QWidget;
    auto* chips = new FlowRowLayout(FlowRow{6}, flow);
    chips->setContentsMargins(0, 0, 0, 0);
    for (const AgentTarget& suggestion : suggestions) {
        auto* chip = new SuggestionChip(suggestion, targets.icon(suggestion));
        connect(chip, &QAbstractButton::clicked, this, [this, suggestion] { model.addSuggestion(suggestion); });
        suggestionChips.append(chip);
        chips->addWidget(chip);
    }
    column->addWidget(flow);
    return block;
}

QWidget* OtherAppsGroup::chooseRow()
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    error = nullptr;
    if (model.error()) {
        error = problemLabel(*model.error());
        line->addWidget(error, 1, Qt::AlignVCenter);
    } else {
        line->addStretch(1);
    }
    auto* button = new StyledButton(QuietButton{}, localizedText(QStringLiteral("Choose any app…")));
    connect(button, &QAbstractButton::clicked, this, [this] { model.chooseApp(); });
    choose = button;
    line->addWidget(button, 0, Qt::AlignVCenter);
    return row;
}

} // namespace quorvel
