#include "hub/settings/private_details_group.h"

#include "hub/settings/line_text.h"
#include "model/localized_text.h"
#include "panels/controls/settings_group.h"
#include "panels/controls/switch_row.h"

#include <QHBoxLayout>

namespace quorvel {

PrivateDetailsGroup::PrivateDetailsGroup(Binding binding, QWidget* parent)
    : QWidget(parent)
    , on(std::move(binding))
{
    auto* group = new SettingsGroup(QStringLiteral("Private details"));
    toggle = new SwitchRow(new LineText(
        localizedText(QStringLiteral("Cover emails, keys and card numbers in screenshots")),
        localizedText(QStringLiteral("Read on this computer, then painted over before the picture goes anywhere. Bank "
                                     "account numbers too. It can miss some, so look before you send."))));
    connect(toggle, &QAbstractButton::toggled, this, [this](bool checked) {
        // Showing the host's value writes nothing back.
        if (on.write && (!on.read || on.read() != checked))
            on.write(checked);
    });
    group->addRow(toggle);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(group);
    refresh();
}

void PrivateDetailsGroup::refresh()
{
    toggle->setChecked(on.read && on.read());
}

} // namespace quorvel
