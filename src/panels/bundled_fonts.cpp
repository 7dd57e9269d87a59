#include "panels/bundled_fonts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>

namespace quorvel {

QString bundledFontsFolder()
{
    return QStringLiteral(":/fonts");
}

void registerBundledFonts(const QString& folder)
{
    for (const QString& name : {QStringLiteral("YoungSerif"), QStringLiteral("VT323")}) {
        const QString file = QDir(folder).filePath(name + QStringLiteral(".ttf"));
        if (QFile::exists(file))
            QFontDatabase::addApplicationFont(file);
    }
}

} // namespace quorvel
