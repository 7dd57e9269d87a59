#include "sendlist/palette_stop.h"

namespace quorvel {

QList<PaletteStop> makeStops(bool clipboardOnly, const std::optional<QString>& usualID, const QStringList& agentIDs)
{
    QList<PaletteStop> stops;
    if (clipboardOnly) {
        stops.append(PaletteStop::clipboard());
        for (const QString& id : agentIDs)
            stops.append(PaletteStop::agent(id));
        stops << PaletteStop::choose() << PaletteStop::folder();
        return stops;
    }
    if (usualID)
        stops.append(PaletteStop::agent(*usualID));
    for (const QString& id : agentIDs) {
        if (id != usualID)
            stops.append(PaletteStop::agent(id));
    }
    stops << PaletteStop::choose() << PaletteStop::folder() << PaletteStop::clipboard();
    return stops;
}

int wrapIndex(int index, int step, int count)
{
    if (count <= 0)
        return 0;
    const int moved = (index + step) % count;
    return moved < 0 ? moved + count : moved;
}

} // namespace quorvel
