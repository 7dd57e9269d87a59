#include "panels/controls/accessible_button.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

namespace quorvel {

namespace {

class TraitsButtonAccessible final : public QAccessibleWidget {
public:
    TraitsButtonAccessible(QAbstractButton* button, const AccessibleButton& source)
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
        state.selectable = state.selectable || source.isAccessiblySelected();
        state.selected = source.isAccessiblySelected();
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
    const AccessibleButton& source;
};

QAccessibleInterface* traitsButtonAccessible(const QString&, QObject* object)
{
    auto* button = qobject_cast<QAbstractButton*>(object);
    const auto* source = dynamic_cast<const AccessibleButton*>(object);
    return button && source ? new TraitsButtonAccessible(button, *source) : nullptr;
}

} // namespace

void AccessibleButton::offerTraits()
{
    static const bool installed = [] {
        QAccessible::installFactory(traitsButtonAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace quorvel
