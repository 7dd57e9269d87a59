#pragma once

#include "model/settings/preferences.h"
#include "platform/permissions.h"

#include <QList>

namespace quorvel {

// The permissions the setup asks for. Microphone is listed for completeness of the cards
// but the chosen features never make the setup ask for it.
enum class PermissionCard { screen, accessibility, microphone };

// The cards the chosen features need, in the order the setup asks for them: screen
// recording first when screenshots or recordings are chosen, then accessibility.
QList<PermissionCard> neededPermissionCards(const FeatureSet& features);

// Read live from the desktop each time.
bool isGranted(PermissionCard card, const Permissions& permissions);

// Asks the desktop for the card's permission and opens its settings pane; the answer shows
// only at a later reading. The microphone is asked only while it was never answered, and
// then no pane opens.
void requestPermission(PermissionCard card, Permissions& permissions);

} // namespace quorvel
