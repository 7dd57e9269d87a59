#pragma once

// A long page of numbered, coloured rows under a fixed header, opened in Firefox ESR with a
// throwaway profile, and the checks that a picture of it shows every row once.

#include "capture/page/page_mover.h"
#include "platform/accessibility.h"
#include "support/real_desktop.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

namespace quorvel::test::longpage {

// The page: a fixed header over numbered rows, each a solid colour that names its number.
constexpr int headerHeight = 60;
constexpr int rowHeight = 90;
constexpr QRgb headerColour = 0xff202020;

inline QRgb rowColour(int row)
{
    return qRgb(40 + (row % 8) * 25, 40 + (row / 8) * 25, 120);
}

// The row a pixel's colour names, -1 for the header, none for anything else.
inline std::optional<int> rowOf(QRgb pixel)
{
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 &&
            std::abs(qBlue(a) - qBlue(b)) <= 3;
    };
    if (near(pixel, headerColour))
        return -1;
    const int row = (qGreen(pixel) - 40 + 12) / 25 * 8 + (qRed(pixel) - 40 + 12) / 25;
    if (qRed(pixel) < 28 || qGreen(pixel) < 28 || !near(pixel, rowColour(row)))
        return std::nullopt;
    return row;
}

// `rows` rows; with `lazyRows`, that many more are added once the end comes into view, as
// pages that load as they are read do.
inline QByteArray longPage(int rows, int lazyRows = 0)
{
    QByteArray html = QStringLiteral("<!doctype html><html><head><title>Long page</title><style>"
                                     "html,body{margin:0;padding:0}"
                                     "header{position:fixed;top:0;left:0;right:0;height:%1px;background:#202020;"
                                     "color:#fff;font:24px sans-serif}"
                                     "main{padding-top:%1px}"
                                     ".row{height:%2px;font:20px sans-serif;padding-left:200px;box-sizing:border-box}"
                                     "</style></head><body><header>Header</header><main id=rows>")
                          .arg(headerHeight)
                          .arg(rowHeight)
                          .toUtf8();
    const auto row = [](int number) {
        const QRgb colour = rowColour(number);
        return QStringLiteral("<div class=row id=row%1 style='background:rgb(%2,%3,%4)'>Row %1</div>")
            .arg(number)
            .arg(qRed(colour))
            .arg(qGreen(colour))
            .arg(qBlue(colour));
    };
    for (int number = 0; number < rows; ++number)
        html += row(number).toUtf8();
    html += "</main>";
    if (lazyRows > 0) {
        QString added;
        for (int number = rows; number < rows + lazyRows; ++number)
            added += row(number);
        html += QStringLiteral("<script>let loaded=false;addEventListener('scroll',()=>{"
                               "if(loaded||scrollY+innerHeight<document.body.scrollHeight-innerHeight)return;"
                               "loaded=true;document.getElementById('rows').insertAdjacentHTML('beforeend',\"%1\");"
                               "});</script>")
                    .arg(added)
                    .toUtf8();
    }
    html += "</body></html>";
    return html;
}

struct ColourRun {
    int row = 0;
    int height = 0;
};

// The runs of named colours down one column of `picture`.
inline QList<ColourRun> runsDown(const QImage& picture, int x)
{
    QList<ColourRun> runs;
    for (int y = 0; y < picture.height(); ++y) {
        const int row = rowOf(picture.pixel(x, y)).value_or(-2); // -2: what no row shows
        if (!runs.isEmpty() && runs.last().row == row)
            ++runs.last().height;
        else
            runs.append({row, 1});
    }
    return runs;
}

inline std::string describe(const QList<ColourRun>& runs)
{
    QString text;
    for (const ColourRun& run : runs)
        text += QStringLiteral("%1:%2 ").arg(run.row).arg(run.height);
    return text.toStdString();
}

inline QImage joined(const QList<QImage>& pieces)
{
    int height = 0;
    for (const QImage& piece : pieces)
        height += piece.height();
    QImage page(pieces.isEmpty() ? 0 : pieces.first().width(), height, QImage::Format_RGB32);
    int top = 0;
    for (const QImage& piece : pieces) {
        for (int y = 0; y < piece.height(); ++y)
            std::memcpy(page.scanLine(top + y), piece.constScanLine(y), std::size_t(piece.bytesPerLine()));
        top += piece.height();
    }
    return page;
}

// Every row from the first to `rows` − 1 once, whole and in order, below the header at
// most once at the very top.
inline void expectEveryRowOnce(const QImage& page, int rows)
{
    ASSERT_FALSE(page.isNull());
    // Right of the rows' numbers, left of where a scroll bar shows.
    QList<ColourRun> runs = runsDown(page, page.width() * 3 / 4);
    const std::string found = describe(runs);
    // A slow machine can leave a thin strip of the browser's own above the page in the
    // first picture; it is no row, and never more than the header's height.
    if (!runs.isEmpty() && runs.first().row == -2 && runs.first().height < headerHeight)
        runs.removeFirst();
    if (!runs.isEmpty() && runs.first().row == -1) {
        EXPECT_LE(runs.first().height, headerHeight) << found;
        runs.removeFirst();
    }
    ASSERT_EQ(runs.size(), rows) << found;
    for (int row = 0; row < rows; ++row) {
        EXPECT_EQ(runs[row].row, row) << found;
        EXPECT_EQ(runs[row].height, rowHeight) << "row " << row << ": " << found;
    }
}

// How far the page is scrolled, from where the first edge between two rows shows in `view`.
inline std::optional<int> scrollOffset(const QImage& view)
{
    if (view.isNull())
        return std::nullopt;
    int y = 0;
    const QList<ColourRun> runs = runsDown(view, view.width() * 3 / 4);
    for (qsizetype index = 0; index + 1 < runs.size(); ++index) {
        y += runs[index].height;
        if (runs[index].row >= 0 && runs[index + 1].row == runs[index].row + 1)
            return runs[index + 1].row * rowHeight - y;
    }
    return std::nullopt;
}

// Opens the page in Firefox ESR with a profile of its own in `folder`, scrolled to `anchor`;
// none when the browser is not installed.
inline QProcess* openInBrowser(RealDesktop& desktop, const QTemporaryDir& folder, const QByteArray& html,
                               const QString& anchor)
{
    const QString profile = folder.filePath(QStringLiteral("profile"));
    QDir().mkpath(profile);
    QFile prefs(QDir(profile).filePath(QStringLiteral("user.js")));
    EXPECT_TRUE(prefs.open(QIODevice::WriteOnly));
    prefs.write("user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                "user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n"
                "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                "user_pref(\"toolkit.telemetry.reportingpolicy.firstRun\", false);\n"
                "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
                "user_pref(\"app.update.enabled\", false);\n");
    prefs.close();
    QFile page(folder.filePath(QStringLiteral("page.html")));
    EXPECT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(html);
    page.close();
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("MOZ_CRASHREPORTER_DISABLE"), QStringLiteral("1"));
    return desktop.launch(QStringLiteral("firefox-esr"),
                          {QStringLiteral("-no-remote"), QStringLiteral("-profile"), profile,
                           QUrl::fromLocalFile(page.fileName()).toString() + QLatin1Char('#') + anchor},
                          extra);
}

// The browser's window frame (global points, y up) once the rows are in its accessibility
// tree at their place and painted; none after 30 seconds.
inline std::optional<QRectF> waitUntilLaidOut(Accessibility& accessibility, const Screens& screens, qint32 processID)
{
    std::optional<QRectF> windowFrame;
    const bool laidOut = RealDesktop::waitUntil(
        [&] {
            const AXElement application = accessibility.applicationElement(processID);
            Accessibility::setMessagingTimeout(application, std::chrono::milliseconds(500));
            const auto window = accessibility.attribute(application, QStringLiteral("AXFocusedWindow"));
            if (!window)
                return false;
            windowFrame = PageMover::axFrame(accessibility, std::get<AXElement>(*window), screens);
            return windowFrame &&
                accessibility.elementAtPosition(application, toQtGlobal(windowFrame->center(), screens)).has_value();
        },
        std::chrono::seconds(30));
    if (!laidOut)
        return std::nullopt;
    // The browser paints a moment after its tree is there.
    RealDesktop::waitUntil([] { return false; }, std::chrono::seconds(1));
    return windowFrame;
}

} // namespace quorvel::test::longpage
