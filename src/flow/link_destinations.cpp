#include "flow/link_destinations.h"

#include "delivery/browser_pages.h"
#include "flow/link_grammar.h"

#include <QRegularExpression>
#include <QUrl>

namespace quorvel {

QString linkNameForm(const QString& name)
{
    // Any Unicode white space separates, a no-break space too.
    static const QRegularExpression blanks(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    QString form = name.toLower().split(blanks, Qt::SkipEmptyParts).join(u' ');
    form.replace(QLatin1String("google chrome"), QLatin1String("chrome"));
    return form;
}

QSet<QString> linkNames(const AgentTarget& target, const QString& browserName)
{
    if (!target.webTab)
        return {};
    const QString host = QUrl(target.webTab->url).host().toLower();
    const QString service = host.isEmpty() ? QString() : chatServiceName(target.webTab->url).value_or(host);
    const QString bareHost = host.startsWith(QLatin1String("www.")) ? host.mid(4) : host;
    QSet<QString> names;
    for (const QString& name : {service, bareHost, service + QLatin1String(" in ") + browserName, target.name}) {
        const QString form = linkNameForm(name);
        if (!form.isEmpty())
            names.insert(form);
    }
    return names;
}

std::optional<AgentTarget> findAppNamed(const QString& name, const QList<AgentTarget>& apps)
{
    const QString wanted = linkNameForm(name);
    if (wanted.isEmpty())
        return std::nullopt;
    for (const AgentTarget& app : apps)
        if (linkNameForm(app.name) == wanted || app.bundleID.toLower() == wanted)
            return app;
    return std::nullopt;
}

std::optional<AgentTarget> findChatTabNamed(const QString& name, const QList<AgentTarget>& chatTabs,
                                            const std::function<QString(const QString& bundleID)>& browserName)
{
    const QString wanted = linkNameForm(name);
    if (wanted.isEmpty())
        return std::nullopt;
    for (const AgentTarget& tab : chatTabs)
        if (linkNames(tab, browserName(tab.bundleID)).contains(wanted))
            return tab;
    return std::nullopt;
}

QString shownLinkName(const QString& name)
{
    QString shown;
    shown.reserve(name.size());
    for (const QChar c : name)
        shown.append(c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ? QChar(u'\uFFFD')
                                                                                                 : c);
    if (leftGraphemes(shown, maxShownNameLength) == shown)
        return shown;
    return leftGraphemes(shown, maxShownNameLength - 1) + u'\u2026';
}

} // namespace quorvel
