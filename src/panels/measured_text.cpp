#include "panels/measured_text.h"

#include "panels/typeface.h"

#include <QFontMetricsF>

#include <cmath>
#include <map>
#include <tuple>

namespace quorvel {

qreal measuredTextWidth(const QString& text, qreal size, QFont::Weight weight)
{
    using Key = std::tuple<qreal, int, QString>;
    static std::map<Key, qreal> measured;
    const Key key{size, int(weight), text};
    const auto known = measured.find(key);
    if (known != measured.end())
        return known->second;
    const qreal width = std::ceil(QFontMetricsF(systemFont(size, weight)).horizontalAdvance(text));
    measured.emplace(key, width);
    return width;
}

} // namespace quorvel
