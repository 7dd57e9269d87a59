#include "delivery/save_folder_link.h"

#include "model/file_names.h"

namespace quorvel {

namespace {

// The escapes that desktop entries define for string values; other control characters
// have no place in one and go.
QString entryValue(const QString& text)
{
    QString value;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            value += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            value += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            value += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            value += QStringLiteral("\\t");
        else if (c == QLatin1Char(' ') && value.isEmpty())
            value += QStringLiteral("\\s"); // readers drop blanks after "="
        else if (c.category() != QChar::Other_Control)
            value += c;
    }
    return value;
}

} // namespace

QByteArray webLinkEntry(const QString& title, const QString& address)
{
    const QString name = singleLineText(title);
    const QString lines = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Link\n"
                                         "Name=%1\n"
                                         "URL=%2\n")
                              .arg(entryValue(name.isEmpty() ? address : name), entryValue(address));
    return lines.toUtf8();
}

} // namespace quorvel
