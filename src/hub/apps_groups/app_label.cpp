#include "hub/apps_groups/app_label.h"

#include "hub/tinted_label.h"
#include "model/agents/agent_target.h"
#include "panels/typeface.h"

#include <QHBoxLayout>

namespace quorvel {

namespace {

constexpr int labelIconSide = 20;

} // namespace

AppLabel::AppLabel(AgentTargets& targets, const QString& bundleID, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const auto target = targets.forBundleID(bundleID);
    found = target.has_value();
    if (target)
        if (const auto icon = targets.icon(*target)) {
            auto* picture = new QLabel;
            picture->setPixmap(icon->pixmap(labelIconSide, labelIconSide));
            picture->setFixedSize(labelIconSide, labelIconSide);
            picture->setScaledContents(true);
            row->addWidget(picture, 0, Qt::AlignVCenter);
        }
    shown = target ? target->name : bundleID;
    row->addWidget(new TintedLabel(shown, systemFont(14), target ? Paint::ink : Paint::mutedInk), 0, Qt::AlignVCenter);
}

} // namespace quorvel
