#pragma once

#include "support/real_desktop.h"

#include <QFile>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

namespace quorvel::test {

// The region frame's outline around `area` (X pixels, y down) on the real desktop, shown by a
// program of its own on the X server as the application shows it; gone with the object.
class ShownRegionFrame {
public:
    ShownRegionFrame(RealDesktop& desktop, QRect area)
        : desktop(desktop)
    {
        QProcessEnvironment onX11;
        onX11.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program = desktop.launch(QStringLiteral(QUORVEL_REGION_FRAME_PROBE),
                                 {report(), QString::number(area.x()), QString::number(area.y()),
                                  QString::number(area.width()), QString::number(area.height())},
                                 onX11);
    }
    ~ShownRegionFrame()
    {
        if (program)
            desktop.end(program);
    }
    ShownRegionFrame(const ShownRegionFrame&) = delete;
    ShownRegionFrame& operator=(const ShownRegionFrame&) = delete;

    // Waits until every window of the frame has painted; false when the frame never showed.
    bool waitUntilPainted() const
    {
        return program && RealDesktop::waitUntil([this] {
                   QFile file(report());
                   return file.open(QIODevice::ReadOnly) && file.readAll().contains("painted");
               });
    }

private:
    QString report() const { return folder.filePath(QStringLiteral("report")); }

    RealDesktop& desktop;
    QTemporaryDir folder;
    QProcess* program = nullptr;
};

} // namespace quorvel::test
