#include "review/page/long_shot_model.h"

#include "model/localized_text.h"

namespace quorvel {

LongShotModel::LongShotModel(QObject* parent)
    : QObject(parent)
{
}

void LongShotModel::setStage(const Stage& stage)
{
    if (stage == current)
        return;
    current = stage;
    Q_EMIT changed();
}

QString LongShotModel::lineFor(const Stage& stage)
{
    switch (stage.kind) {
    case Stage::Kind::finding:
        return localizedText(QStringLiteral("Finding the page"));
    case Stage::Kind::toTop:
        return localizedText(QStringLiteral("Going to the top"));
    case Stage::Kind::taking:
        return localizedPlural(stage.screens, QStringLiteral("1 screen so far"), QStringLiteral("%d screens so far"));
    case Stage::Kind::cut:
        return localizedFormat(QStringLiteral("Stopped at %@ screens. The page goes on."),
                               {QString::number(stage.screens)});
    }
    return {};
}

} // namespace quorvel
