#include "hub/general/general_texts.h"

#include "model/localized_text.h"

#include <QDir>

namespace quorvel {

QString afterPasteNote(AfterPaste choice)
{
    switch (choice) {
    case AfterPaste::pasteOnly:
        return localizedText(QStringLiteral("It waits in the message box. You add your question and press Enter."));
    case AfterPaste::pasteAndSend:
        return localizedText(QStringLiteral("Quorvel presses Enter, so the message goes straight away. Tap Alt while "
                                            "you select an area to only paste that one. A terminal never gets Enter."));
    case AfterPaste::choose:
        return localizedText(QStringLiteral(
            "It waits in the message box. Tap Alt while you select an area, and that one goes straight away."));
    }
    return {};
}

QString saveFolderDetail(const std::optional<QUrl>& folder, const QString& home)
{
    if (!folder)
        return localizedText(QStringLiteral("Not chosen yet. Quorvel asks the first time you save."));
    const QString path = QDir::cleanPath(folder->toLocalFile());
    const QString homePath = QDir::cleanPath(home);
    // Only a whole folder name counts: "/home/ada" is not the home of "/home/adam".
    if (!homePath.isEmpty() && homePath != QStringLiteral("/")) {
        if (path == homePath)
            return QStringLiteral("~");
        if (path.startsWith(homePath + QLatin1Char('/')))
            return QLatin1Char('~') + path.mid(homePath.size());
    }
    return path;
}

QString recordingLimitTitle(int minutes)
{
    return localizedFormat(QStringLiteral("Stop automatically after %@ min"), {QString::number(minutes)});
}

} // namespace quorvel
