#include "review/covering/covering_progress_model.h"

#include "model/localized_text.h"

namespace quorvel {

CoveringProgressModel::CoveringProgressModel(QObject* parent)
    : QObject(parent)
{
}

void CoveringProgressModel::setProgress(int linesDone, int lines)
{
    if (linesDone == done && lines == total)
        return;
    done = linesDone;
    total = lines;
    Q_EMIT changed();
}

QString CoveringProgressModel::progressLine() const
{
    if (total <= 0)
        return localizedText(QStringLiteral("Reading the picture"));
    return localizedFormat(QStringLiteral("%d of %d lines read"), {done, total});
}

} // namespace quorvel
