#pragma once

// What the probe programs that the desktop tests start share: a report file that the test
// reads line by line, and a watch that tells it once the probe's windows have painted.

#include <QEvent>
#include <QFile>
#include <QObject>
#include <QSet>
#include <QString>

namespace quorvel::test {

inline void report(const QString& path, const QString& line)
{
    QFile file(path);
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write((line + QLatin1Char('\n')).toUtf8());
}

// Reports "painted" once every window it watches has painted.
class PaintWatch final : public QObject {
public:
    PaintWatch(QString path, qsizetype windows)
        : path(std::move(path))
        , waiting(windows)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted.contains(watched)) {
            painted.insert(watched);
            if (painted.size() == waiting)
                report(path, QStringLiteral("painted"));
        }
        return false;
    }

public:
    bool allPainted() const { return painted.size() == waiting; }

private:
    QString path;
    qsizetype waiting;
    QSet<QObject*> painted;
};

} // namespace quorvel::test
