#include "review/stack/stack_model.h"

namespace quorvel {

void StackModel::setItems(QList<Payload> items)
{
    waiting = std::move(items);
    Q_EMIT itemsChanged();
}

} // namespace quorvel
