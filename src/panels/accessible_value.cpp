#include "accessible_value.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

namespace quorvel {

namespace {

class ValuedButtonAccessible final : public QAccessibleWidget {
public:
    ValuedButtonAccessible(QAbstractButton* button, const AccessibleValue& source)
        : QAccessibleWidget(button, QAccessible::Button)
        , source(source)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? source.accessibleValue() : QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const auto* button = static_cast<const QAbstractButton*>(widget());
        state.checkable = button->isCheckable();
        state.checked = button->isChecked();
        return state;
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            static_cast<QAbstractButton*>(widget())->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    const AccessibleValue& source;
};

QAccessibleInterface* valuedButtonAccessible(const QString&, QObject* object)
{
    auto* button = qobject_cast<QAbstractButton*>(object);
    const auto* source = dynamic_cast<const AccessibleValue*>(object);
    return button && source ? new ValuedButtonAccessible(button, *source) : nullptr;
}

} // namespace

void AccessibleValue::offerValues()
{
    static const bool installed = [] {
        QAccessible::installFactory(valuedButtonAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace quorvel
