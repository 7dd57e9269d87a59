#pragma once

#include "model/payloads/paste_trace.h"

namespace quorvel {

class AgentRegistry;

// The labels under which usage notes name applications, from what the registry offers now.
UsageAppLabeller usageLabeller(const AgentRegistry& registry);

} // namespace quorvel
