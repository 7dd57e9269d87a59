#pragma once

#include "model/app_action.h"
#include "model/custom_action.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace quorvel {

// One destination the Send list's Tab walks: an agent (by its target identifier: a bundle
// identifier, or a "web:" or "win:" form), the clipboard, choosing after the capture, or
// the save folder.
struct PaletteStop {
    enum class Kind { agent, clipboard, choose, folder };

    Kind kind = Kind::choose;
    QString agentID; // only for an agent

    static PaletteStop agent(QString id) { return {Kind::agent, std::move(id)}; }
    static PaletteStop clipboard() { return {Kind::clipboard, {}}; }
    static PaletteStop choose() { return {Kind::choose, {}}; }
    static PaletteStop folder() { return {Kind::folder, {}}; }

    bool operator==(const PaletteStop&) const = default;
};

// The stops in Tab order. Stop 0 is always the usual destination: the usual agent (when
// there is one) in normal mode, the clipboard in clipboard-only mode.
QList<PaletteStop> makeStops(bool clipboardOnly, const std::optional<QString>& usualID, const QStringList& agentIDs);

// One row of the Send list: an action or a workflow.
using PaletteRow = std::variant<AppAction, CustomAction>;

// `index` moved by `step` within 0 ..< count, wrapping at both ends; 0 for no count.
int wrapIndex(int index, int step, int count);

} // namespace quorvel
