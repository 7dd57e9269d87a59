#include "hub/permissions/permissions_page.h"

#include "hub/settings/line_text.h"
#include "hub/settings/setting_rows.h"
#include "model/localized_text.h"
#include "panels/controls/settings_group.h"
#include "panels/controls/settings_page.h"
#include "panels/controls/styled_button.h"
#include "panels/paint.h"
#include "panels/symbols.h"
#include "panels/typeface.h"

#include <QPainter>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr const char* paneProperty = "pane";

// A checkmark and "Allowed", in the granted colour.
class AllowedMark final : public QWidget {
public:
    explicit AllowedMark(QColor colour)
        : colour(std::move(colour))
        , text(localizedText(QStringLiteral("Allowed")))
    {
        setFont(systemFont(13, QFont::Medium));
        setAccessibleName(text);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return {metrics.height() + 4 + metrics.horizontalAdvance(text), metrics.height()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(colour);
        const QFontMetrics metrics(font());
        const qreal mark = metrics.height();
        const qreal top = (height() - mark) / 2;
        drawSymbol(painter, u"checkmark", QRectF(0, top, mark, mark), 13, QFont::Medium, colour);
        painter.setFont(font());
        painter.drawText(QRectF(mark + 4, 0, width() - mark - 4, height()), Qt::AlignVCenter | Qt::AlignLeft, text);
    }

private:
    QColor colour;
    QString text;
};

} // namespace

PermissionsPage::PermissionsPage(Permissions& permissions, Scheduler& scheduler, ColorScheme scheme, QWidget* parent)
    : QWidget(parent)
    , permissions(permissions)
    , scheme(scheme)
    , watcher(permissions, scheduler)
{
    settingsPage = new SettingsPage(QStringLiteral("Permissions"), SettingsPage::usualWidth);
    auto* content = new QWidget;
    holder = new QVBoxLayout(content);
    holder->setContentsMargins(0, 0, 0, 0);
    settingsPage->addContent(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(settingsPage);
    connect(&watcher, &PermissionWatch::statesChanged, this, &PermissionsPage::build);
    build();
}

void PermissionsPage::build()
{
    ++buildCount;
    rows = permissionRows(watcher.states());
    // A button may be the sender of this change; the old rows go once the event is over.
    if (groups) {
        groups->hide();
        holder->removeWidget(groups);
        groups->deleteLater();
    }
    groups = new QWidget;
    auto* stack = new QVBoxLayout(groups);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(24);
    auto* needed = new SettingsGroup(QStringLiteral("Needed to capture and paste"));
    for (const PermissionRow& row : rows.needed)
        needed->addRow(rowView(row));
    stack->addWidget(needed);
    auto* optional = new SettingsGroup(QStringLiteral("Only when you use them"),
                                       QStringLiteral("Quorvel reads the address and title of the tab you're on when "
                                                      "you open the list, and of your open tabs to find AI chats when "
                                                      "you pick where to send. None of that is saved."));
    for (const PermissionRow& row : rows.optional)
        optional->addRow(rowView(row));
    stack->addWidget(optional);
    holder->addWidget(groups);
}

QWidget* PermissionsPage::rowView(const PermissionRow& row)
{
    // While it is missing, the row says what to do about it on this desktop.
    auto* label = new LineText(row.title, row.granted ? row.detail : row.detail + QLatin1Char('\n') + row.remedy);
    if (row.granted)
        return controlRow(label, {new AllowedMark(Paint::signal.in(scheme))});
    auto* allow = row.primary ? new StyledButton(ActionButton{}, localizedText(QStringLiteral("Allow")))
                              : quietButton(localizedText(QStringLiteral("Allow")));
    allow->setProperty(paneProperty, int(row.pane));
    connect(allow, &QAbstractButton::clicked, this, [this, pane = row.pane] {
        allowPermission(permissions, pane);
        // What the desktop granted at once shows without waiting for the next tick.
        watcher.refresh();
    });
    return controlRow(label, {allow});
}

StyledButton* PermissionsPage::allowButton(Permissions::Pane pane) const
{
    if (!groups)
        return nullptr;
    for (auto* button : groups->findChildren<StyledButton*>())
        if (button->property(paneProperty).isValid() && button->property(paneProperty).toInt() == int(pane))
            return button;
    return nullptr;
}

} // namespace quorvel
