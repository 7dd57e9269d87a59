#include "model/payloads/preview_kind.h"

#include "model/localized_text.h"

namespace quorvel {

QString groupTitle(PreviewKind kind)
{
    switch (kind) {
    case PreviewKind::screenshot:
        return localizedText(QStringLiteral("Screenshots"));
    case PreviewKind::video:
        return localizedText(QStringLiteral("Recordings"));
    case PreviewKind::file:
        return localizedText(QStringLiteral("Files"));
    case PreviewKind::dictation:
        return localizedText(QStringLiteral("Text, pages and dictation"));
    }
    Q_UNREACHABLE();
}

} // namespace quorvel
