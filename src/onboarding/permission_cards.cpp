#include "onboarding/permission_cards.h"

#include "model/settings/privacy_permissions.h"

namespace quorvel {

namespace {

Permissions::Pane paneOf(PermissionCard card)
{
    switch (card) {
    case PermissionCard::screen:
        return Permissions::Pane::screen;
    case PermissionCard::accessibility:
        return Permissions::Pane::accessibility;
    case PermissionCard::microphone:
        return Permissions::Pane::microphone;
    }
    return Permissions::Pane::accessibility;
}

} // namespace

QList<PermissionCard> neededPermissionCards(const FeatureSet& features)
{
    QList<PermissionCard> cards{PermissionCard::accessibility};
    if (features.contains(Feature::screenshots) || features.contains(Feature::recordings))
        cards.prepend(PermissionCard::screen);
    return cards;
}

bool isGranted(PermissionCard card, const Permissions& permissions)
{
    return permissions.isGranted(paneOf(card));
}

void requestPermission(PermissionCard card, Permissions& permissions)
{
    const Permissions::Pane pane = paneOf(card);
    // The microphone question is asked once: after an answer only its settings can change it.
    if (card == PermissionCard::microphone && permissions.status(pane) == Permissions::Status::notDetermined) {
        permissions.request(pane);
        return;
    }
    if (card != PermissionCard::microphone)
        permissions.request(pane);
    openPrivacyPane(permissions, pane);
}

} // namespace quorvel
