#pragma once

#include <memory>

class QObject;

namespace quorvel {

class Scheduler;
class Updates;
class UpdatesGroupModel;

// The updates card's model over the application's update checker: the switch reads and
// writes `Updates.automatic`, "Check now" asks for a check, and the card draws again
// whenever the checker's switch changes or a check ends.
std::unique_ptr<UpdatesGroupModel> makeUpdatesGroupModel(Updates& updates, const Scheduler& clock);

} // namespace quorvel
