// The bar after a capture on a real X server beside a real editor: its "To" list opens,
// takes a choice by keys, and closes on a click in the editor.

#include "support/real_desktop.h"
#include "support/x11_test_client.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon-keysyms.h>

namespace quorvel::test {
namespace {

QStringList reportOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

std::optional<QString> lineStarting(const QString& path, const QString& start, int after = 0)
{
    const QStringList lines = reportOf(path);
    for (int index = after; index < lines.size(); ++index)
        if (lines.at(index).startsWith(start))
            return lines.at(index);
    return std::nullopt;
}

QRect rectOf(const QString& line)
{
    const QStringList parts = line.split(QLatin1Char(' '));
    const int n = int(parts.size());
    return QRect(parts.value(n - 4).toInt(), parts.value(n - 3).toInt(), parts.value(n - 2).toInt(),
                 parts.value(n - 1).toInt());
}

TEST(AfterBarDesktopTest, theDestinationListTakesKeysAndClosesOnAClickInAnotherApplication)
{
    QUORVEL_REQUIRE_REAL_DESKTOP();
    RealDesktop& session = *RealDesktop::shared();
    X11TestClient client(session.display());
    ASSERT_TRUE(client.isConnected());
    client.movePointer({10, 10});

    QProcess* editor = session.launch(QStringLiteral("mousepad"));
    if (!editor)
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "mousepad is not installed";
    QTemporaryDir folder;
    const QString report = folder.filePath(QStringLiteral("report"));
    QProcessEnvironment onX11;
    onX11.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess* probe = session.launch(QStringLiteral(QUORVEL_AFTER_BAR_PROBE), {report}, onX11);
    ASSERT_NE(probe, nullptr);
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return lineStarting(report, QStringLiteral("to ")).has_value(); }))
        << "the bar never showed";
    const QRect bar = rectOf(*lineStarting(report, QStringLiteral("bar ")));
    EXPECT_NEAR(bar.top(), 510, 1) << "10 points under the captured area";
    EXPECT_NEAR(bar.center().x(), 1700, 2) << "centred under it";
    const QRect to = rectOf(*lineStarting(report, QStringLiteral("to ")));

    // Open the list, move down one row and take it with Return.
    client.click(to.center());
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return lineStarting(report, QStringLiteral("list open")).has_value(); }))
        << "the list did not open";
    const QRect listFrame = rectOf(*lineStarting(report, QStringLiteral("list open")));
    EXPECT_GE(listFrame.top(), to.bottom()) << "the list opens under its control";
    client.tapChord({}, client.keycodeOf(XKB_KEY_Down));
    client.tapChord({}, client.keycodeOf(XKB_KEY_Return));
    client.sync();
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return lineStarting(report, QStringLiteral("stop ")).has_value(); }))
        << "the choice did not reach the model";
    EXPECT_EQ(*lineStarting(report, QStringLiteral("stop ")), QStringLiteral("stop 1 Claude"));
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return lineStarting(report, QStringLiteral("list closed")).has_value(); }))
        << "the list stayed open after the choice";

    // Open it again and click in the editor: it closes and nothing is chosen.
    const int before = int(reportOf(report).size());
    client.click(to.center());
    ASSERT_TRUE(
        RealDesktop::waitUntil([&] { return lineStarting(report, QStringLiteral("list open"), before).has_value(); }));
    client.click({300, 300});
    client.sync();
    ASSERT_TRUE(RealDesktop::waitUntil([&] {
        return lineStarting(report, QStringLiteral("list closed"), before).has_value();
    })) << "a click in the editor did not close the list";
    EXPECT_FALSE(lineStarting(report, QStringLiteral("stop "), before).has_value());
    session.end(probe);
    session.end(editor);
}

} // namespace
} // namespace quorvel::test
