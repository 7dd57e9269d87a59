#include "hub/help/help_page.h"

#include "hub/settings/line_text.h"
#include "model/localized_text.h"
#include "panels/controls/settings_group.h"
#include "panels/controls/settings_page.h"
#include "panels/controls/styled_button.h"
#include "platform/pasteboard.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quorvel {

QString onlineDetail(const QString& updatesHost, bool sendsFeedback, bool sharesUsage)
{
    QStringList reasons;
    if (!updatesHost.isEmpty())
        reasons.append(localizedFormat(QStringLiteral("to check %@ for a new version once a day"), {updatesHost}));
    if (sendsFeedback)
        reasons.append(localizedText(QStringLiteral("to send feedback when you press Send")));
    if (sharesUsage)
        reasons.append(localizedText(QStringLiteral("to share anonymous usage unless you turn it off in General")));
    if (reasons.isEmpty())
        return localizedText(QStringLiteral("Quorvel itself never goes online."));
    QString listed = reasons.takeLast();
    if (!reasons.isEmpty())
        listed = reasons.join(QStringLiteral(", ")) + QLatin1Char(' ') + localizedText(QStringLiteral("and")) +
            QLatin1Char(' ') + listed;
    return localizedFormat(QStringLiteral("It goes online only %@."), {listed});
}

bool copyVersion(Pasteboard& pasteboard, const QString& versionText)
{
    pasteboard.clearContents();
    const QString line = localizedFormat(QStringLiteral("Quorvel %@"), {versionText});
    return pasteboard.write({{Pasteboard::textType, line.toUtf8()}});
}

HelpPage::HelpPage(Services given, QWidget* parent)
    : QWidget(parent)
    , services(std::move(given))
    , settingsPage(new SettingsPage(QStringLiteral("Help"), SettingsPage::usualWidth))
    , updates(new UpdatesGroupModel(services.updates, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(settingsPage);

    auto* paste = new SettingsGroup(QStringLiteral("If something doesn't paste"));
    paste->addRow(new LineText(
        localizedText(QStringLiteral("Your capture stays on the clipboard, so Ctrl+V always works.")),
        localizedText(QStringLiteral("Quorvel looks for the message box and puts the cursor there. If it can't find "
                                     "one, it presses nothing and tells you."))));
    settingsPage->addContent(paste);

    auto* where = new SettingsGroup(QStringLiteral("Where your things go"));
    where->addRow(
        new LineText(localizedText(QStringLiteral("Quorvel has no account, and no server of ours sees what you send.")),
                     onlineDetail(services.updatesHost, services.sendsFeedback, services.sharesUsage)));
    where->addRow(new LineText(localizedText(QStringLiteral("What you send goes to the agent you pick.")),
                               localizedText(QStringLiteral("From there it's under that app's terms, and most agents "
                                                            "send it to their own cloud."))));
    where->addRow(new LineText(
        localizedText(QStringLiteral("Everything else stays on this computer.")),
        localizedText(QStringLiteral("Captures and history stay in a private folder for up to 7 days. What looks "
                                     "like a password is hidden on screen; copied, it is marked private for clipboard "
                                     "managers and taken off the clipboard after a minute."))));
    settingsPage->addContent(where);

    settingsPage->addContent(new UpdatesGroup(*updates));

    auto* tell = new SettingsGroup(
        QStringLiteral("Tell us what you think"),
        services.supportAddress.isEmpty()
            ? QStringLiteral("You see everything that's included before you send.")
            : localizedFormat(QStringLiteral("It goes to %@. You see everything that's included before you send."),
                              {services.supportAddress}));
    addButtonRow(
        tell,
        new LineText(localizedText(QStringLiteral("Something's not working")),
                     localizedText(QStringLiteral("Describe it, and attach the details that help us fix it."))),
        QStringLiteral("Report a problem"), services.reportProblem);
    addButtonRow(tell,
                 new LineText(localizedText(QStringLiteral("An idea, or what you think")),
                              localizedText(QStringLiteral("What works, what gets in the way, what you'd add."))),
                 QStringLiteral("Write to us"), services.writeToUs);
    settingsPage->addContent(tell);

    auto* copy = new SettingsGroup(QStringLiteral("This copy of Quorvel"));
    addButtonRow(copy,
                 new LineText(localizedFormat(QStringLiteral("Version %@"), {services.versionText}),
                              localizedText(QStringLiteral("Handy to mention if you ever write to us."))),
                 QStringLiteral("Copy"), [this] { copyVersion(services.pasteboard, services.versionText); });
    settingsPage->addContent(copy);

    auto* moved = new SettingsGroup(QStringLiteral("After moving or replacing the app"));
    addButtonRow(
        moved,
        new LineText(localizedText(QStringLiteral("If capture stops working, see what the Permissions page says."))),
        QStringLiteral("Permissions"), services.openPermissions);
    settingsPage->addContent(moved);

    auto* setup = new SettingsGroup();
    addButtonRow(setup, new LineText(localizedText(QStringLiteral("Run the setup again"))), QStringLiteral("Start"),
                 services.runSetupAgain);
    settingsPage->addContent(setup);
}

void HelpPage::addButtonRow(SettingsGroup* group, LineText* text, const QString& button, std::function<void()> action)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(text, 1);
    auto* pressable = new StyledButton(QuietButton{}, localizedText(button));
    connect(pressable, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    buttons.insert(button, pressable);
    line->addWidget(pressable, 0, Qt::AlignVCenter);
    group->addRow(row);
}

QAbstractButton* HelpPage::button(const QString& title) const
{
    return buttons.value(title);
}

} // namespace quorvel
