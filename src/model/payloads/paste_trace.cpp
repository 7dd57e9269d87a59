#include "model/payloads/paste_trace.h"

namespace quorvel {

namespace {

QString errorWord(HandoffFailure::Kind kind)
{
    switch (kind) {
    case HandoffFailure::Kind::targetGone:
        return QStringLiteral("target_gone");
    case HandoffFailure::Kind::focusMoved:
        return QStringLiteral("focus_moved");
    case HandoffFailure::Kind::accessibilityMissing:
        return QStringLiteral("no_accessibility");
    case HandoffFailure::Kind::couldNotWriteClipboard:
        return QStringLiteral("clipboard");
    case HandoffFailure::Kind::noTarget:
        break;
    }
    Q_UNREACHABLE();
}

} // namespace

void PasteTrace::traceProperties(QVariantMap& properties, const PasteTrace& trace)
{
    properties.insert(QStringLiteral("stage"), trace.stage);
    properties.insert(QStringLiteral("ms"), trace.ms);
    properties.insert(QStringLiteral("box"), trace.box);
    properties.insert(QStringLiteral("how"), trace.how);
    properties.insert(QStringLiteral("launched"), trace.launched);
    properties.insert(QStringLiteral("send_requested"), trace.sendRequested);
    properties.insert(QStringLiteral("sent"), trace.sent);
}

QVariantMap PasteTrace::usageProperties(const std::optional<QString>& appName, const DeliveryOutcome& outcome,
                                        const PasteTrace& trace, const QString& kind, const UsageAppLabeller& label)
{
    const auto labelOr = [&](const std::optional<QString>& name, const QString& fallback) {
        return (label ? label(name) : std::nullopt).value_or(fallback);
    };
    QVariantMap properties{{QStringLiteral("kind"), kind}};

    if (const auto* pasted = std::get_if<DeliveryOutcome::Pasted>(&outcome.value)) {
        const QString result = !pasted->pasted ? QStringLiteral("no_box")
            : pasted->sent                     ? QStringLiteral("sent")
                                               : QStringLiteral("pasted");
        properties.insert(QStringLiteral("result"), result);
        properties.insert(QStringLiteral("agent"), labelOr(appName, QStringLiteral("other")));
        traceProperties(properties, trace);
    } else if (std::holds_alternative<DeliveryOutcome::Copied>(outcome.value)) {
        properties.insert(QStringLiteral("result"), QStringLiteral("copied"));
        properties.insert(QStringLiteral("agent"), labelOr(appName, QStringLiteral("none")));
    } else if (const auto& failure = std::get<HandoffFailure>(outcome.value);
               failure.kind() == HandoffFailure::Kind::noTarget) {
        properties.insert(QStringLiteral("result"), QStringLiteral("no_target"));
        properties.insert(QStringLiteral("stage"), trace.stage);
    } else {
        properties.insert(QStringLiteral("result"), QStringLiteral("failed"));
        properties.insert(QStringLiteral("error"), errorWord(failure.kind()));
        traceProperties(properties, trace);
        properties.insert(QStringLiteral("agent"),
                          trace.agent ? labelOr(trace.agent, QStringLiteral("other")) : QStringLiteral("none"));
    }
    return properties;
}

} // namespace quorvel
