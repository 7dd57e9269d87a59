#include "hub/settings/setting_rows.h"

#include "panels/controls/styled_button.h"
#include "panels/controls/switch_row.h"

namespace quorvel {

SwitchRow* switchRow(const QString& title, const QString& detail, bool on, std::function<void(bool)> write)
{
    auto* row = new SwitchRow(new LineText(title, detail));
    row->setChecked(on);
    // Connected after the first value, so showing it writes nothing.
    QObject::connect(row, &QAbstractButton::toggled, row, [write = std::move(write)](bool checked) {
        if (write)
            write(checked);
    });
    return row;
}

QWidget* controlRow(QWidget* label, const QList<QWidget*>& controls)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(label, 1);
    layout->addSpacing(8);
    for (QWidget* control : controls)
        layout->addWidget(control, 0, Qt::AlignVCenter);
    return row;
}

StyledButton* quietButton(const QString& title)
{
    return new StyledButton(QuietButton{}, title);
}

LineText* rowTitle(const QString& title)
{
    return new LineText(title);
}

} // namespace quorvel
