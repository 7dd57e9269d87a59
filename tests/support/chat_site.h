#pragma once

// Web sites at their own addresses for browsers on the real desktop: a proxy on the loopback
// interface serves every host name, so a page can stand where a chat service stands.

#include "support/chromium_browser.h"
#include "support/local_site.h"
#include "support/real_desktop.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace quorvel::test {

// A chat page as users meet it: the thread, then a bordered composer with a row of
// attachment chips above the message box, then a note below. The box starts without the
// focus. A pasted picture becomes a chip named "Pasted picture"; a pasted text stays in the
// box.
inline QByteArray composerChatPage()
{
    return "<!doctype html><html><head><title>New chat \xE2\x80\x93 Claude</title></head>"
           "<body style='margin:0;height:96vh;display:flex;flex-direction:column;font:16px sans-serif'>"
           "<div style='flex:1;overflow:auto'><p>Earlier messages</p></div>"
           "<div style='width:760px;margin:0 auto;border:1px solid #999;border-radius:16px;padding:12px'>"
           "<div id='chips' style='display:flex;gap:8px;margin-bottom:8px'>"
           "<button>notes.txt</button><button>plan.pdf</button></div>"
           "<textarea id='box' aria-label='Write your prompt to Claude' rows='3'"
           " style='width:100%;border:none;outline:none;resize:none;font:16px sans-serif'></textarea>"
           "<div><button>Attach</button> <button>Send</button></div></div>"
           "<div style='height:260px'><p>Claude can make mistakes.</p></div>"
           "<script>document.getElementById('box').addEventListener('paste', e => {"
           " for (const item of e.clipboardData.items) { if (!item.type.startsWith('image/')) continue;"
           "  e.preventDefault(); const picture = new Image(); picture.alt = 'Pasted picture';"
           "  picture.height = 40; picture.src = URL.createObjectURL(item.getAsFile());"
           "  document.getElementById('chips').appendChild(picture); } });</script>"
           "</body></html>";
}

// The two browser families a Linux user runs.
enum class ChatBrowser { firefox, chromium };

inline const char* browserName(ChatBrowser browser)
{
    return browser == ChatBrowser::firefox ? "firefox" : "chromium";
}

// Firefox ESR on `addresses` with a throwaway profile in `profile`, first-run pages and
// updates off, and `morePrefs`; null when it is not installed.
inline QProcess* launchFirefox(RealDesktop& desktop, const QString& profile, const QStringList& addresses,
                               const QByteArray& morePrefs = {})
{
    QDir().mkpath(profile);
    QFile prefs(QDir(profile).filePath(QStringLiteral("user.js")));
    if (!prefs.open(QIODevice::WriteOnly))
        return nullptr;
    prefs.write("user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                "user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n"
                "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                "user_pref(\"toolkit.telemetry.reportingpolicy.firstRun\", false);\n"
                "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
                "user_pref(\"app.update.enabled\", false);\n" +
                morePrefs);
    prefs.close();
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("MOZ_CRASHREPORTER_DISABLE"), QStringLiteral("1"));
    return desktop.launch(QStringLiteral("firefox-esr"),
                          QStringList{QStringLiteral("-no-remote"), QStringLiteral("-profile"), profile} + addresses,
                          extra);
}

// The browser on `addresses` through `sites`, with a throwaway profile in `profile`; null
// when it is not installed. It ends with the desktop's session or by `RealDesktop::end`.
inline QProcess* launchBrowser(RealDesktop& desktop, ChatBrowser browser, const QString& profile,
                               const QStringList& addresses, const LocalSite& sites)
{
    if (browser == ChatBrowser::chromium)
        return startChromium(desktop, profile, addresses, sites.port());
    return launchFirefox(desktop, profile, addresses, sites.firefoxProxyPrefs());
}

} // namespace quorvel::test
