#include "panels/accessibility.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace quorvel {

namespace {

const char* const foldingProperty = "quorvelAccessibleFolding";

enum class Folding { hidden, oneElement };

// An element whose child widgets are not offered separately.
class FoldedAccessible final : public QAccessibleWidget {
public:
    FoldedAccessible(QWidget* widget, Folding folding)
        : QAccessibleWidget(widget, folding == Folding::hidden ? QAccessible::NoRole : QAccessible::StaticText)
        , folding(folding)
    {
    }

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = state.invisible || folding == Folding::hidden;
        return state;
    }

private:
    Folding folding;
};

QAccessibleInterface* foldedAccessible(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    const QVariant folding = widget->property(foldingProperty);
    return folding.isValid() ? new FoldedAccessible(widget, Folding(folding.toInt())) : nullptr;
}

void fold(QWidget* widget, Folding folding)
{
    static const bool installed = [] {
        QAccessible::installFactory(foldedAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(foldingProperty, int(folding));
}

} // namespace

void hideFromAccessibility(QWidget* widget)
{
    fold(widget, Folding::hidden);
}

void presentAsOneAccessibilityElement(QWidget* widget, const QString& name)
{
    fold(widget, Folding::oneElement);
    widget->setAccessibleName(name);
}

} // namespace quorvel
