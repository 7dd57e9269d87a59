#pragma once

#include "model/payloads/payload.h"

#include <QList>
#include <QObject>

namespace quorvel {

// The payloads waiting on the stack, oldest first, as the send flow copies them in after
// each change. Main thread only.
class StackModel final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const QList<Payload>& items() const { return waiting; }
    void setItems(QList<Payload> items);

Q_SIGNALS:
    void itemsChanged();

private:
    QList<Payload> waiting;
};

} // namespace quorvel
