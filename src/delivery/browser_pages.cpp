#include "delivery/browser_pages.h"

#include "model/localized_text.h"
#include "platform/application_categories.h"

#include <QRegularExpression>
#include <QUrl>
#include <chrono>
#include <utility>

namespace quorvel {

namespace {

using namespace std::chrono_literals;

// Known AI chat web services: lower-case host, display name.
const std::pair<const char*, const char*> chatServices[] = {
    {"chatgpt.com", "ChatGPT"},
    {"chat.openai.com", "ChatGPT"},
    {"claude.ai", "Claude"},
    {"gemini.google.com", "Gemini"},
    {"aistudio.google.com", "AI Studio"},
    {"perplexity.ai", "Perplexity"},
    {"copilot.microsoft.com", "Copilot"},
    {"grok.com", "Grok"},
    {"chat.mistral.ai", "Mistral"},
    {"chat.deepseek.com", "DeepSeek"},
    {"poe.com", "Poe"},
};

// The file managers of Linux desktops, by the identifier the workspace gives them.
const QStringList fileManagers = {
    QStringLiteral("com.apple.finder"), QStringLiteral("org.gnome.Nautilus"),
    QStringLiteral("nautilus"),         QStringLiteral("thunar"),
    QStringLiteral("org.xfce.Thunar"),  QStringLiteral("org.kde.dolphin"),
    QStringLiteral("dolphin"),          QStringLiteral("nemo"),
    QStringLiteral("org.mate.Caja"),    QStringLiteral("caja"),
    QStringLiteral("pcmanfm"),          QStringLiteral("pcmanfm-qt"),
};

std::optional<int> decimal(const QString& field)
{
    static const QRegularExpression form(QStringLiteral("^[+-]?[0-9]+$"));
    if (!form.match(field).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = field.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::optional<BrowserFamily> browserFamily(BrowserScripting& scripting, const RunningApplication& browser)
{
    if (const auto family = WebTab::family(browser.bundleIdentifier))
        return family;
    if (!browser.bundleIdentifier.isEmpty() && scripting.readsTabsOf(browser))
        return BrowserFamily::accessible;
    return std::nullopt;
}

BrowserReader::Result frontPage(BrowserScripting& scripting, const RunningApplication& browser)
{
    const auto family = browserFamily(scripting, browser);
    if (!family)
        return BrowserReader::Result::none();
    BrowserReader::Result result = scripting.frontTab(browser.bundleIdentifier, browser.processIdentifier, *family);
    if (result.kind() == BrowserReader::Result::Kind::page && result.url().isEmpty())
        return BrowserReader::Result::none();
    return result;
}

bool canAutomate(BrowserScripting& scripting, const QString& bundleIdentifier)
{
    return !bundleIdentifier.isEmpty() && scripting.canAutomate(bundleIdentifier);
}

bool switchToTab(BrowserScripting& scripting, const RunningApplication& browser, int window, int tab)
{
    // A browser of neither scripted family is sent the more common family's switch.
    const auto family = browserFamily(scripting, browser).value_or(BrowserFamily::chromium);
    return scripting.switchTab(browser.bundleIdentifier, browser.processIdentifier, family, window, tab);
}

std::optional<WebTab> parseTabLine(const QString& line)
{
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (fields.size() < 3)
        return std::nullopt;
    const auto window = decimal(fields[0]);
    const auto tab = decimal(fields[1]);
    if (!window || !tab || fields[2].isEmpty())
        return std::nullopt;
    return WebTab{*window, *tab, fields.size() >= 4 ? fields[3] : QString(), fields[2]};
}

std::optional<QString> chatServiceName(const QString& url)
{
    const QString host = QUrl(url).host().toLower();
    if (host.isEmpty())
        return std::nullopt;
    for (const auto& [serviceHost, name] : chatServices) {
        const QString known = QString::fromLatin1(serviceHost);
        if (host == known || host.endsWith(QLatin1Char('.') + known))
            return QString::fromUtf8(name);
    }
    return std::nullopt;
}

QList<AgentTarget> chatTabTargets(BrowserScripting& scripting, const QList<RunningApplication>& running)
{
    QList<AgentTarget> targets;
    for (const RunningApplication& browser : running) {
        const auto family = browserFamily(scripting, browser);
        // Only where the user allowed it already: listing never asks.
        if (!family || !scripting.canAutomate(browser.bundleIdentifier))
            continue;
        const auto listing = scripting.tabList(browser.bundleIdentifier, browser.processIdentifier, *family);
        if (!listing)
            continue;
        const QString browserName = browser.localizedName.isEmpty() ? QStringLiteral("browser") : browser.localizedName;
        for (const QString& line : listing->split(QLatin1Char('\n'))) {
            const auto tab = parseTabLine(line);
            const auto service = tab ? chatServiceName(tab->url) : std::nullopt;
            if (!service)
                continue;
            targets.append(AgentTarget{browser.bundleIdentifier,
                                       localizedFormat(QStringLiteral("%@ in %@"), {*service, browserName}), false,
                                       *tab, std::nullopt});
        }
    }
    return targets;
}

std::optional<QString> focusedSelectedText(Accessibility& accessibility, const std::optional<RunningApplication>& app)
{
    const AXElement start =
        app ? accessibility.applicationElement(app->processIdentifier) : accessibility.systemWideElement();
    Accessibility::setMessagingTimeout(start, 250ms);
    const auto focused = accessibility.attribute(start, QStringLiteral("AXFocusedUIElement"));
    const auto* element = focused ? std::get_if<AXElement>(&*focused) : nullptr;
    if (!element)
        return std::nullopt;
    const auto selected = accessibility.attribute(*element, QStringLiteral("AXSelectedText"));
    const auto* text = selected ? std::get_if<QString>(&*selected) : nullptr;
    if (!text || text->isEmpty())
        return std::nullopt;
    return *text;
}

bool isKnownFileManager(const RunningApplication& app)
{
    return fileManagers.contains(app.bundleIdentifier, Qt::CaseInsensitive);
}

bool isFileManager(const RunningApplication& app)
{
    return isKnownFileManager(app) || applicationCategories(app).contains(QStringLiteral("FileManager"));
}

} // namespace quorvel
