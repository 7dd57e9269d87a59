#include "onboarding/onboarding_window.h"

#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "onboarding/onboarding_view.h"
#include "onboarding/setup_style.h"
#include "panels/paint.h"
#include "platform/defaults.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

namespace {

const QString finishedKey = QStringLiteral("hasFinishedOnboarding");

} // namespace

OnboardingWindow::OnboardingWindow(Services services, Hooks hooks, QObject* parent)
    : QObject(parent)
    , services(services)
    , hooks(std::move(hooks))
{
}

OnboardingWindow::~OnboardingWindow()
{
    delete setupWindow;
}

void OnboardingWindow::show(Start start)
{
    if (start == Start::restart) {
        services.defaults.remove(onboardingStepKey);
        services.defaults.set(finishedKey, false);
        drop();
    }
    if (!setupWindow)
        makeWindow();
    setupWindow->show();
    setupWindow->raise();
    setupWindow->activateWindow();
}

void OnboardingWindow::makeWindow()
{
    auto* window =
        new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setWindowTitle(localizedText(QStringLiteral("Set up Quorvel")));
    window->setFixedSize(OnboardingView::contentSize);
    // Always light, whatever the theme of the application or the desktop.
    setAppearance(window, ColorScheme::light);
    QPalette colors = window->palette();
    colors.setColor(QPalette::Window, setupColor::windowBackground());
    window->setPalette(colors);
    window->installEventFilter(this);

    auto* model = new OnboardingModel(
        {services.defaults, services.preferences, services.permissions, hooks.track, hooks.practice}, window);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new OnboardingView(*model, [this, model] {
        return SetupContext{*model,
                            services.preferences,
                            services.hotkeys,
                            services.keyboardLayout,
                            services.permissions,
                            services.scheduler,
                            hooks.reduceMotion && hooks.reduceMotion(),
                            [this] { finish(); },
                            services.agents,
                            services.agentTargets,
                            hooks.pickerPreview,
                            services.dropdowns,
                            services.screens,
                            services.permissionRequests,
                            hooks.practiceLinks,
                            services.recorder,
                            hooks.accessibilityProblem,
                            hooks.chooseApplication};
    }));

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), OnboardingView::contentSize);
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    setupWindow = window;
    currentModel = model;
}

void OnboardingWindow::finish()
{
    QStringList features = rawValues(services.preferences.features());
    std::sort(features.begin(), features.end());
    const std::optional<QString> agent = hooks.usualAgentLabel ? hooks.usualAgentLabel() : std::nullopt;
    if (hooks.track)
        hooks.track(QStringLiteral("onboarding_done"),
                    {{QStringLiteral("features"), features.join(QLatin1Char(','))},
                     {QStringLiteral("agent"), agent.value_or(QStringLiteral("none"))}});
    services.defaults.set(finishedKey, true);
    services.defaults.remove(onboardingStepKey);
    drop();
    if (hooks.showHome)
        hooks.showHome();
}

void OnboardingWindow::drop()
{
    if (!setupWindow)
        return;
    QWidget* window = setupWindow;
    setupWindow = nullptr;
    currentModel = nullptr;
    window->close();
    onClose();
    window->removeEventFilter(this);
    // The window may be the one whose button asked for this.
    window->deleteLater();
}

bool OnboardingWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == setupWindow && event->type() == QEvent::Close)
        onClose();
    return QObject::eventFilter(watched, event);
}

void OnboardingWindow::onClose()
{
    hooks.practice.clearAll();
}

} // namespace quorvel
