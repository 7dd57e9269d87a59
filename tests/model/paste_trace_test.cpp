#include "model/payloads/paste_trace.h"

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

// Only Claude is a known application; the labels of everything else are "other".
std::optional<QString> label(const std::optional<QString>& name)
{
    if (!name)
        return std::nullopt;
    return *name == QStringLiteral("Claude") ? *name : QStringLiteral("other");
}

std::optional<QString> noLabel(const std::optional<QString>&)
{
    return std::nullopt;
}

const PasteTrace trace{QStringLiteral("Claude"),
                       QStringLiteral("sent"),
                       QStringLiteral("message_box"),
                       QStringLiteral("focused"),
                       true,
                       true,
                       true,
                       812};

QVariantMap withTrace(QVariantMap properties, const PasteTrace& from = trace)
{
    PasteTrace::traceProperties(properties, from);
    return properties;
}

QVariantMap map(std::initializer_list<std::pair<const char*, QVariant>> entries)
{
    QVariantMap result;
    for (const auto& [key, value] : entries)
        result.insert(QString::fromLatin1(key), value);
    return result;
}

TEST(PasteTrace, startsAsDeliveryBeginsIt)
{
    const PasteTrace fresh{QStringLiteral("Claude")};
    EXPECT_EQ(fresh.stage, QStringLiteral("start"));
    EXPECT_EQ(fresh.box, QStringLiteral("none"));
    EXPECT_EQ(fresh.how, QStringLiteral("none"));
    EXPECT_FALSE(fresh.launched || fresh.sendRequested || fresh.sent);
    EXPECT_EQ(fresh.ms, 0);
}

TEST(PasteTrace, traceProperties)
{
    QVariantMap properties{{QStringLiteral("kind"), QStringLiteral("text")}};
    PasteTrace::traceProperties(properties, trace);
    EXPECT_EQ(properties,
              map({{"kind", QStringLiteral("text")},
                   {"stage", QStringLiteral("sent")},
                   {"ms", qint64(812)},
                   {"box", QStringLiteral("message_box")},
                   {"how", QStringLiteral("focused")},
                   {"launched", true},
                   {"send_requested", true},
                   {"sent", true}}));
}

TEST(PasteTrace, usagePropertiesOfEveryOutcome)
{
    const PasteTrace nowhere{std::nullopt, QStringLiteral("no_target")};
    const QString claude = QStringLiteral("Claude");
    const QString screenshot = QStringLiteral("screenshot");
    const struct {
        const char* what;
        std::optional<QString> app;
        DeliveryOutcome outcome;
        PasteTrace trace;
        QVariantMap properties;
    } cases[] = {
        {"sent", claude, DeliveryOutcome::pasted(true, true), trace,
         withTrace(map({{"result", QStringLiteral("sent")}, {"agent", claude}, {"kind", screenshot}}))},
        {"pasted", QStringLiteral("Notes"), DeliveryOutcome::pasted(false, true), trace,
         withTrace(
             map({{"result", QStringLiteral("pasted")}, {"agent", QStringLiteral("other")}, {"kind", screenshot}}))},
        {"no box, though sent is set", claude, DeliveryOutcome::pasted(true, false), trace,
         withTrace(map({{"result", QStringLiteral("no_box")}, {"agent", claude}, {"kind", screenshot}}))},
        {"pasted, no application named", std::nullopt, DeliveryOutcome::pasted(false, true), trace,
         withTrace(
             map({{"result", QStringLiteral("pasted")}, {"agent", QStringLiteral("other")}, {"kind", screenshot}}))},
        {"copied", claude, DeliveryOutcome::copied(), trace,
         map({{"result", QStringLiteral("copied")}, {"agent", claude}, {"kind", screenshot}})},
        {"copied without an application", std::nullopt, DeliveryOutcome::copied(), trace,
         map({{"result", QStringLiteral("copied")}, {"agent", QStringLiteral("none")}, {"kind", screenshot}})},
        {"no target", std::nullopt, DeliveryOutcome::failed(HandoffFailure::noTarget()), nowhere,
         map({{"result", QStringLiteral("no_target")}, {"kind", screenshot}, {"stage", QStringLiteral("no_target")}})},
        {"target gone", claude, DeliveryOutcome::failed(HandoffFailure::targetGone(claude)), trace,
         withTrace(map({{"result", QStringLiteral("failed")},
                        {"error", QStringLiteral("target_gone")},
                        {"kind", screenshot},
                        {"agent", claude}}))},
        {"focus moved", claude, DeliveryOutcome::failed(HandoffFailure::focusMoved(claude)), trace,
         withTrace(map({{"result", QStringLiteral("failed")},
                        {"error", QStringLiteral("focus_moved")},
                        {"kind", screenshot},
                        {"agent", claude}}))},
        {"no accessibility", claude, DeliveryOutcome::failed(HandoffFailure::accessibilityMissing()), trace,
         withTrace(map({{"result", QStringLiteral("failed")},
                        {"error", QStringLiteral("no_accessibility")},
                        {"kind", screenshot},
                        {"agent", claude}}))},
        {"clipboard refused, no target", std::nullopt,
         DeliveryOutcome::failed(HandoffFailure::couldNotWriteClipboard()), nowhere,
         withTrace(map({{"result", QStringLiteral("failed")},
                        {"error", QStringLiteral("clipboard")},
                        {"kind", screenshot},
                        {"agent", QStringLiteral("none")}}),
                   nowhere)},
    };
    for (const auto& example : cases)
        EXPECT_EQ(PasteTrace::usageProperties(example.app, example.outcome, example.trace, screenshot, label),
                  example.properties)
            << example.what;
}

TEST(PasteTrace, aFailureLabelsTheTracesAgentNotTheNamePassedIn)
{
    const auto properties = PasteTrace::usageProperties(
        QStringLiteral("Notes"), DeliveryOutcome::failed(HandoffFailure::targetGone(QStringLiteral("Claude"))), trace,
        QStringLiteral("text"), label);
    EXPECT_EQ(properties.value(QStringLiteral("agent")), QStringLiteral("Claude"));
}

TEST(PasteTrace, anApplicationWithoutALabelIsOtherOrNone)
{
    const QString kind = QStringLiteral("text");
    const auto agentOf = [&](const DeliveryOutcome& outcome) {
        return PasteTrace::usageProperties(QStringLiteral("Claude"), outcome, trace, kind, noLabel)
            .value(QStringLiteral("agent"));
    };
    EXPECT_EQ(agentOf(DeliveryOutcome::pasted(false, true)), QStringLiteral("other"));
    EXPECT_EQ(agentOf(DeliveryOutcome::copied()), QStringLiteral("none"));
    EXPECT_EQ(agentOf(DeliveryOutcome::failed(HandoffFailure::focusMoved(QStringLiteral("Claude")))),
              QStringLiteral("other"));
}

} // namespace
} // namespace quorvel::test
