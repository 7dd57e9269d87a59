#pragma once

#include "model/settings/raw_value.h"

#include <QString>

namespace quorvel {

// What a preview shows; the preview settings are kept per kind, by raw value.
enum class PreviewKind { screenshot, video, file, dictation };

// The localised title under which the settings group the kind.
QString groupTitle(PreviewKind kind);

template <> struct RawValues<PreviewKind> {
    static constexpr std::array table{
        std::pair{PreviewKind::screenshot, std::string_view("screenshot")},
        std::pair{PreviewKind::video, std::string_view("video")},
        std::pair{PreviewKind::file, std::string_view("file")},
        std::pair{PreviewKind::dictation, std::string_view("dictation")},
    };
};

} // namespace quorvel
