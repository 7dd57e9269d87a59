#include "app/command_line.h"

#include "flow/link_grammar.h"

#include <array>

namespace quorvel {

namespace {

// What can be sent from the command line: every link word but repeating the last send,
// which would act on content the user did not pick now.
constexpr std::array<AppAction, 16> sendableActions{
    AppAction::screenshot,
    AppAction::window,
    AppAction::fullScreen,
    AppAction::textFromArea,
    AppAction::record,
    AppAction::selection,
    AppAction::selectionWithLink,
    AppAction::page,
    AppAction::clipboard,
    AppAction::file,
    AppAction::dictate,
    AppAction::voiceCommand,
    AppAction::palette,
    AppAction::screenshotToClipboard,
    AppAction::longScreenshot,
    AppAction::screenshotMarkup,
};

QString whatWords()
{
    QStringList words;
    for (const AppAction action : sendableActions)
        words.append(linkWord(action));
    return words.join(QLatin1String(", "));
}

QString helpText()
{
    return QStringLiteral("Usage: quorvel send --what <action> [--to <name>] [--ask <text>]\n"
                          "Sends with the running Quorvel, as a quorvel:// link would.\n"
                          "\n"
                          "  --what <action>  what to send: %1\n"
                          "  --to <name>      where it goes: an app from Settings › Apps, an AI chat open in\n"
                          "                   the browser (like claude.ai), clipboard, folder or choose;\n"
                          "                   leave it out for the usual place\n"
                          "  --ask <text>     a question that goes in under what you send\n"
                          "  --help           show this help\n")
        .arg(whatWords());
}

// Longer values are of no use in a one-line reason.
constexpr qsizetype longestQuoted = 60;

SendCommand usageError(const QString& reason)
{
    return SendCommand{std::nullopt, QStringLiteral("quorvel send: %1 (see quorvel send --help)\n").arg(reason),
                       usageErrorExitCode};
}

std::optional<AppAction> sendableAction(const QString& word)
{
    for (const AppAction action : sendableActions)
        if (linkWord(action) == word)
            return action;
    return std::nullopt;
}

} // namespace

QString quotedForTerminal(const QString& text)
{
    QString quoted;
    for (const uint code : text.toUcs4()) {
        if (quoted.size() >= longestQuoted) {
            quoted += u'…';
            break;
        }
        const auto character = char32_t(code);
        // Line and paragraph separators break a terminal's line as a newline does.
        const auto category = QChar::category(character);
        if (category != QChar::Other_Control && category != QChar::Other_Format && category != QChar::Separator_Line &&
            category != QChar::Separator_Paragraph) {
            quoted += QString::fromUcs4(&character, 1);
            continue;
        }
        switch (character) {
        case U'\n':
            quoted += QLatin1String("\\n");
            break;
        case U'\t':
            quoted += QLatin1String("\\t");
            break;
        case U'\r':
            quoted += QLatin1String("\\r");
            break;
        case U'\x1b':
            quoted += QLatin1String("\\e");
            break;
        default:
            quoted += QStringLiteral("\\u{%1}").arg(QString::number(code, 16).toUpper().rightJustified(4, u'0'));
        }
    }
    return quoted;
}

QStringList handedArguments(const QStringList& arguments)
{
    for (const QString& argument : arguments)
        if (argument.startsWith(QLatin1String("quorvel:"), Qt::CaseInsensitive))
            return {argument.left(maxLinkLength + 1)};
    return {};
}

std::optional<SendCommand> readSendCommand(const QStringList& arguments)
{
    if (arguments.isEmpty() || arguments.first() != QLatin1String("send"))
        return std::nullopt;

    std::optional<QString> what;
    std::optional<QString> to;
    std::optional<QString> ask;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString option = arguments[i];
        std::optional<QString> value;
        if (option == QLatin1String("--help") || option == QLatin1String("-h"))
            return SendCommand{std::nullopt, helpText(), 0};
        if (const qsizetype equals = option.indexOf(u'='); option.startsWith(QLatin1String("--")) && equals > 0) {
            value = option.mid(equals + 1);
            option.truncate(equals);
        }
        std::optional<QString>* field = option == QLatin1String("--what") ? &what
            : option == QLatin1String("--to")                             ? &to
            : option == QLatin1String("--ask")                            ? &ask
                                                                          : nullptr;
        if (!field)
            return usageError(QStringLiteral("unknown argument '%1'").arg(quotedForTerminal(option)));
        if (field->has_value())
            return usageError(QStringLiteral("%1 is given twice").arg(option));
        if (!value) {
            if (i + 1 >= arguments.size())
                return usageError(QStringLiteral("%1 needs a value").arg(option));
            value = arguments[++i];
        }
        *field = *value;
    }
    if (!what)
        return usageError(QStringLiteral("--what is missing"));
    const auto action = sendableAction(*what);
    if (!action)
        return usageError(
            QStringLiteral("'%1' is not something to send; use one of: %2").arg(quotedForTerminal(*what), whatWords()));

    // The limits apply to what the user wrote, as a link's reader trims and counts it.
    LinkRequest request;
    request.action = *action;
    if (to && !to->trimmed().isEmpty()) {
        if (to->trimmed().size() > maxLinkNameLength)
            return usageError(QStringLiteral("--to is longer than %1 characters").arg(maxLinkNameLength));
        request.to = to;
    }
    if (ask && !ask->trimmed().isEmpty())
        request.ask = leftGraphemes(ask->trimmed(), maxLinkQuestionLength);
    QString link = linkFor(request);
    if (link.size() > maxLinkLength)
        return usageError(QStringLiteral("--ask is too long to send; write a shorter question"));
    return SendCommand{std::move(link), QString(), 0};
}

} // namespace quorvel
