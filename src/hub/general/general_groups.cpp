#include "hub/general/general_groups.h"

#include "delivery/save_folder.h"
#include "hub/general/general_texts.h"
#include "hub/settings/line_text.h"
#include "model/localized_text.h"
#include "panels/controls/settings_group.h"
#include "panels/controls/styled_button.h"
#include "panels/controls/switch_row.h"
#include "panels/paint.h"
#include "panels/plain_label.h"
#include "panels/typeface.h"

#include <QLabel>

namespace quorvel {

namespace {

void fill(QWidget* host, QWidget* group)
{
    auto* layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(group);
}

} // namespace

AfterPasteGroup::AfterPasteGroup(const DropdownHost& dropdowns, Binding binding, QWidget* parent)
    : QWidget(parent)
    , choice(std::move(binding))
{
    const AfterPaste current = choice.read();
    group = new SettingsGroup(QStringLiteral("After it's pasted"), afterPasteNote(current));
    group->addRow(choiceRow<AfterPaste>(
        dropdowns, localizedText(QStringLiteral("In the message box")), current,
        [this](AfterPaste chosen) {
            if (choice.write)
                choice.write(chosen);
            refresh();
        },
        &selector));
    fill(this, group);
}

QString AfterPasteGroup::noteText() const
{
    return group->noteLabel()->text();
}

void AfterPasteGroup::refresh()
{
    const AfterPaste current = choice.read();
    selector->setSelection(current);
    group->noteLabel()->setText(afterPasteNote(current));
}

SaveFolderGroup::SaveFolderGroup(SaveFolder& folder, std::function<void(const QUrl&)> reveal, QString home,
                                 QWidget* parent)
    : QWidget(parent)
    , folder(folder)
    , home(std::move(home))
{
    auto* group = new SettingsGroup(
        QStringLiteral("Save in a folder"),
        QStringLiteral("Pick “Save in a folder” in the Send list, or in a workflow, and the capture becomes a file "
                       "here instead of going to an app. Your voice, if you add it, is saved next to it as a text "
                       "file."));
    label = new LineText(localizedText(QStringLiteral("Folder")));
    show = quietButton(localizedText(QStringLiteral("Show")));
    choose = quietButton({});
    group->addRow(controlRow(label, {show, choose}));
    fill(this, group);
    connect(show, &QAbstractButton::clicked, this, [this, reveal = std::move(reveal)] {
        if (const auto current = this->folder.current(); current && reveal)
            reveal(*current);
    });
    connect(choose, &QAbstractButton::clicked, this, [this] { this->folder.chooseFolder(false, [](bool) {}); });
    connect(&folder, &SaveFolder::currentChanged, this, &SaveFolderGroup::refresh);
    refresh();
}

QString SaveFolderGroup::detailText() const
{
    return label->detail();
}

void SaveFolderGroup::refresh()
{
    const auto current = folder.current();
    label->setDetail(saveFolderDetail(current, home));
    show->setVisible(current.has_value());
    choose->setText(localizedText(current ? QStringLiteral("Change…") : QStringLiteral("Choose…")));
    choose->updateGeometry();
}

UsageGroup::UsageGroup(Binding on, Details details, QWidget* parent)
    : QWidget(parent)
{
    auto* group = new SettingsGroup(
        QStringLiteral("Anonymous usage"),
        QStringLiteral("It helps us see which features people use and what goes wrong. Quorvel sends short notes "
                       "like “area screenshot, pasted into Claude” with a random number for this computer. Never "
                       "what you capture or send."));
    toggle =
        switchRow(localizedText(QStringLiteral("Share anonymous usage")),
                  localizedText(QStringLiteral("No name, email or address. Turning it off stops it straight away.")),
                  on.read(), std::move(on.write));
    group->addRow(toggle);

    const QString line = details.number.isEmpty()
        ? details.unsentNote
        : localizedFormat(QStringLiteral("This computer's number: %@"), {details.number});
    numberLabel = plainLabel(line, systemFont(11), Paint::mutedInk.in(details.scheme));
    numberLabel->setWordWrap(true);
    numberLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QList<QWidget*> controls;
    if (details.privacyPage && details.privacyPage->isValid()) {
        whatsSent = new StyledButton(TextOnlyButton{}, localizedText(QStringLiteral("What's sent")));
        connect(whatsSent, &QAbstractButton::clicked, this, [page = *details.privacyPage, open = details.openLink] {
            if (open)
                open(page);
        });
        controls.append(whatsSent);
    }
    group->addRow(controlRow(numberLabel, controls));
    fill(this, group);
}

QString UsageGroup::numberText() const
{
    return numberLabel->text();
}

} // namespace quorvel
