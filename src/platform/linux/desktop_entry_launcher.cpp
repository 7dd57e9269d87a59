#include "platform/linux/desktop_entry_launcher.h"

#include <QProcess>

namespace quorvel {

namespace {

struct Word {
    QString text;
    bool quoted = false;
};

std::optional<QList<Word>> splitExec(const QString& exec)
{
    QList<Word> words;
    std::optional<Word> current;
    bool inQuotes = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size() &&
                       QStringLiteral("\"`$\\").contains(exec[i + 1])) {
                current->text.append(exec[++i]);
            } else {
                current->text.append(c);
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (current)
                words.append(*std::exchange(current, std::nullopt));
        } else {
            if (!current)
                current = Word();
            if (c == QLatin1Char('"')) {
                inQuotes = true;
                current->quoted = true;
            } else {
                current->text.append(c);
            }
        }
    }
    if (inQuotes)
        return std::nullopt;
    if (current)
        words.append(*current);
    return words;
}

// One unquoted word with its field codes expanded; none for an unknown code.
std::optional<QStringList> expanded(const QString& word, const DesktopEntry& entry)
{
    if (word == QLatin1String("%i"))
        return entry.icon.isEmpty() ? QStringList() : QStringList{QStringLiteral("--icon"), entry.icon};
    // The file and address codes stand for nothing when no file is given; a word that
    // was only such a code goes away.
    static const QString dropped = QStringLiteral("fFuUdDnNvm");
    QString text;
    bool onlyDropped = true;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word[i] != QLatin1Char('%')) {
            text.append(word[i]);
            onlyDropped = false;
            continue;
        }
        if (++i == word.size())
            return std::nullopt;
        const QChar code = word[i];
        if (code == QLatin1Char('%'))
            text.append(code);
        else if (code == QLatin1Char('c'))
            text.append(entry.name);
        else if (code == QLatin1Char('k'))
            text.append(entry.path);
        else if (!dropped.contains(code))
            return std::nullopt;
        if (!dropped.contains(code))
            onlyDropped = false;
    }
    if (onlyDropped && text.isEmpty())
        return QStringList();
    return QStringList{text};
}

} // namespace

std::optional<QStringList> launchCommand(const DesktopEntry& entry)
{
    const auto words = splitExec(entry.exec);
    if (!words)
        return std::nullopt;
    QStringList command;
    for (const Word& word : *words) {
        if (word.quoted) {
            command.append(word.text);
            continue;
        }
        const auto parts = expanded(word.text, entry);
        if (!parts)
            return std::nullopt;
        command.append(*parts);
    }
    if (command.isEmpty() || command.first().isEmpty())
        return std::nullopt;
    return command;
}

bool launchDesktopEntry(const DesktopEntry& entry)
{
    const auto command = launchCommand(entry);
    if (!command)
        return false;
    return QProcess::startDetached(command->first(), command->mid(1), entry.workingDirectory);
}

} // namespace quorvel
