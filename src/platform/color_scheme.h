#pragma once

namespace quorvel {

// The two looks every view is drawn in. The settings store answers which one applies;
// a window keeps the scheme it was given.
enum class ColorScheme { light, dark };

} // namespace quorvel
