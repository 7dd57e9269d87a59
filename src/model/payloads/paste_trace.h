#pragma once

#include "model/payloads/delivery_outcome.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace quorvel {

// The label under which usage notes name an application, given its display name; none
// for no name. The usage notes own the rule; the application shell hands it in.
using UsageAppLabeller = std::function<std::optional<QString>(const std::optional<QString>& name)>;

// How far one delivery got. Delivery starts every trace with these values and updates it
// as it goes.
struct PasteTrace {
    std::optional<QString> agent; // the target, none without one
    QString stage = QStringLiteral("start"); // the last step reached
    QString box = QStringLiteral("none"); // how the message box was found
    QString how = QStringLiteral("none"); // how it was focused
    bool launched = false; // the application had to be opened
    bool sendRequested = false; // Return was asked for after the paste
    bool sent = false; // Return was pressed
    qint64 ms = 0; // how long the delivery took

    bool operator==(const PasteTrace&) const = default;

    // Sets "stage", "ms", "box", "how", "launched", "send_requested" and "sent".
    static void traceProperties(QVariantMap& properties, const PasteTrace& trace);

    // The properties of the "paste_result" usage note for a delivery to the application
    // named `appName`; `kind` is the payload's kind word in lower case.
    static QVariantMap usageProperties(const std::optional<QString>& appName, const DeliveryOutcome& outcome,
                                       const PasteTrace& trace, const QString& kind, const UsageAppLabeller& label);
};

} // namespace quorvel
