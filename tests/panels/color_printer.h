#pragma once

#include <QColor>

#include <ostream>

// Colours in failure messages as #AARRGGBB.
inline void PrintTo(const QColor& color, std::ostream* out)
{
    *out << color.name(QColor::HexArgb).toStdString();
}
