#pragma once

#include <QObject>
#include <QString>

namespace quorvel {

// How far the covering of a picture's private details has come, for its panel: the lines
// of the picture settled so far of all of them. Main thread.
class CoveringProgressModel final : public QObject {
    Q_OBJECT
public:
    explicit CoveringProgressModel(QObject* parent = nullptr);

    void setProgress(int done, int total);

    // The line under the title, translated: the lines read of all, once they are known.
    QString progressLine() const;

Q_SIGNALS:
    void changed();

private:
    int done = 0;
    int total = 0;
};

} // namespace quorvel
