#include "hub/settings/updates_group.h"

#include "hub/settings/line_text.h"
#include "model/localized_text.h"
#include "panels/controls/settings_group.h"
#include "panels/controls/styled_button.h"
#include "panels/controls/switch_row.h"

#include <QHBoxLayout>
#include <QLabel>

namespace quorvel {

UpdatesGroupModel::UpdatesGroupModel(Source source, QObject* parent)
    : QObject(parent)
    , source(std::move(source))
{
}

bool UpdatesGroupModel::automatic() const
{
    return source.automatic && source.automatic();
}

void UpdatesGroupModel::setAutomatic(bool on)
{
    if (on == automatic())
        return;
    if (source.writeAutomatic)
        source.writeAutomatic(on);
    Q_EMIT changed();
}

QString UpdatesGroupModel::versionTitle() const
{
    return localizedFormat(QStringLiteral("Version %@"), {source.versionText});
}

QString UpdatesGroupModel::lastCheckedDetail() const
{
    const auto last = source.lastCheck ? source.lastCheck() : std::nullopt;
    if (!last)
        return localizedText(QStringLiteral("Not checked yet."));
    const QDateTime now = source.now ? source.now() : QDateTime::currentDateTimeUtc();
    return localizedFormat(QStringLiteral("Last checked %@."), {relativeDateText(*last, now)});
}

QString UpdatesGroupModel::note() const
{
    if (source.feedHost.isEmpty())
        return localizedText(QStringLiteral("This build of Quorvel doesn't check for new versions."));
    return localizedText(QStringLiteral("Once a day Quorvel reads a short list of versions on")) + QLatin1Char(' ') +
        source.feedHost + localizedText(QStringLiteral(". Nothing about you or your computer goes with it."));
}

void UpdatesGroupModel::checkNow()
{
    if (source.checkNow)
        source.checkNow();
}

QString relativeDateText(const QDateTime& then, const QDateTime& now)
{
    const qint64 seconds = then.secsTo(now);
    if (seconds < 60)
        return localizedText(QStringLiteral("now"));
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return localizedPlural(minutes, QStringLiteral("1 minute ago"), QStringLiteral("%d minutes ago"));
    const qint64 hours = minutes / 60;
    const qint64 days = hours / 24;
    if (days == 0)
        return localizedPlural(hours, QStringLiteral("1 hour ago"), QStringLiteral("%d hours ago"));
    if (days == 1)
        return localizedText(QStringLiteral("yesterday"));
    if (days < 7)
        return localizedPlural(days, QStringLiteral("1 day ago"), QStringLiteral("%d days ago"));
    if (days < 14)
        return localizedText(QStringLiteral("last week"));
    if (days < 30)
        return localizedPlural(days / 7, QStringLiteral("1 week ago"), QStringLiteral("%d weeks ago"));
    const qint64 months = days / 30;
    if (months < 2)
        return localizedText(QStringLiteral("last month"));
    if (months < 12)
        return localizedPlural(months, QStringLiteral("1 month ago"), QStringLiteral("%d months ago"));
    const qint64 years = days / 365;
    if (years < 2)
        return localizedText(QStringLiteral("last year"));
    return localizedPlural(years, QStringLiteral("1 year ago"), QStringLiteral("%d years ago"));
}

UpdatesGroup::UpdatesGroup(UpdatesGroupModel& model, QWidget* parent)
    : QWidget(parent)
    , model(model)
{
    group = new SettingsGroup(QStringLiteral("Updates"), model.note());
    toggle = new SwitchRow(new LineText(localizedText(QStringLiteral("Check for new versions automatically"))));
    connect(toggle, &QAbstractButton::toggled, this, [this](bool on) { this->model.setAutomatic(on); });
    group->addRow(toggle);

    auto* versionRow = new QWidget;
    auto* row = new QHBoxLayout(versionRow);
    row->setContentsMargins(0, 0, 0, 0);
    version = new LineText(model.versionTitle(), model.lastCheckedDetail());
    row->addWidget(version, 1);
    auto* button = new StyledButton(QuietButton{}, localizedText(QStringLiteral("Check now")));
    connect(button, &QAbstractButton::clicked, this, [this] { this->model.checkNow(); });
    checkNow = button;
    row->addWidget(button, 0, Qt::AlignVCenter);
    group->addRow(versionRow);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(group);

    connect(&model, &UpdatesGroupModel::changed, this, &UpdatesGroup::refresh);
    refresh();
}

void UpdatesGroup::refresh()
{
    // The switch's own animation follows `toggled`; writing back the same value is a no-op.
    toggle->setChecked(model.automatic());
    version->setTitle(model.versionTitle());
    version->setDetail(model.lastCheckedDetail());
}

QString UpdatesGroup::versionTitle() const
{
    return version->title();
}

QString UpdatesGroup::detailText() const
{
    return version->detail();
}

QString UpdatesGroup::noteText() const
{
    return group->noteLabel() ? group->noteLabel()->text() : QString();
}

} // namespace quorvel
