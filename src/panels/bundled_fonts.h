#pragma once

#include <QString>

namespace quorvel {

// Where the application's own font files live: its compiled-in resources.
QString bundledFontsFolder();

// Makes the font files "YoungSerif.ttf" and "VT323.ttf" of `folder` usable by family name
// in this process. A missing file or one that does not load is skipped without a word.
void registerBundledFonts(const QString& folder = bundledFontsFolder());

} // namespace quorvel
