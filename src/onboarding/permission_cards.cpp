#include "onboarding/permission_cards.h"

namespace quorvel {

QList<PermissionCard> neededPermissionCards(const FeatureSet& features)
{
    QList<PermissionCard> cards{PermissionCard::accessibility};
    if (features.contains(Feature::screenshots) || features.contains(Feature::recordings))
        cards.prepend(PermissionCard::screen);
    return cards;
}

bool isGranted(PermissionCard card, const Permissions& permissions)
{
    switch (card) {
    case PermissionCard::screen:
        return permissions.isGranted(Permissions::Pane::screen);
    case PermissionCard::accessibility:
        return permissions.isGranted(Permissions::Pane::accessibility);
    case PermissionCard::microphone:
        return permissions.isGranted(Permissions::Pane::microphone);
    }
    return false;
}

} // namespace quorvel
