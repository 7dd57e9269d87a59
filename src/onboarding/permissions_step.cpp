#include "onboarding/permissions_step.h"

#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "onboarding/fading_scroll.h"
#include "onboarding/onboarding_model.h"
#include "onboarding/permission_card_row.h"
#include "onboarding/setup_controls.h"
#include "onboarding/setup_frame.h"
#include "onboarding/setup_reveal.h"
#include "onboarding/setup_style.h"
#include "onboarding/system_settings_picture.h"
#include "panels/symbols.h"
#include "panels/typeface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// The thanks grows from a little further away than a settings picture.
constexpr qreal thanksFrom = 0.9;
constexpr qreal pictureFrom = 0.97;

class ThanksMark final : public QWidget {
public:
    ThanksMark() { setFixedSize(68, 68); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(setupColor::ink());
        painter.drawEllipse(QRectF(rect()));
        drawSymbol(painter, u"checkmark", QRectF(rect()), 30, QFont::Bold, setupColor::cream());
    }
};

} // namespace

QString cardTitle(PermissionCard card)
{
    switch (card) {
    case PermissionCard::screen:
        return localizedText(QStringLiteral("See what you select"));
    case PermissionCard::accessibility:
        return localizedText(QStringLiteral("Paste for you"));
    case PermissionCard::microphone:
        return localizedText(QStringLiteral("Hear you"));
    }
    return {};
}

QString cardDetail(PermissionCard card)
{
    switch (card) {
    case PermissionCard::screen:
        return localizedText(QStringLiteral(
            "Screen capture. So Quorvel can see the part of the screen you pick, only when you capture."));
    case PermissionCard::accessibility:
        return localizedText(QStringLiteral(
            "Accessibility. So Quorvel can press Ctrl+V in your agent's message box and read text you select."));
    case PermissionCard::microphone:
        return localizedText(QStringLiteral("Microphone. Only on while you dictate or give a command."));
    }
    return {};
}

QString cardSettingsName(PermissionCard card)
{
    switch (card) {
    case PermissionCard::screen:
        return localizedText(QStringLiteral("Screen capture"));
    case PermissionCard::accessibility:
        return localizedText(QStringLiteral("Accessibility"));
    case PermissionCard::microphone:
        return localizedText(QStringLiteral("Sound"));
    }
    return {};
}

QString cardRemedy(PermissionCard card, AccessibilityBusProblem busProblem)
{
    if (card == PermissionCard::accessibility) {
        switch (busProblem) {
        case AccessibilityBusProblem::none:
            break;
        case AccessibilityBusProblem::noSessionBus:
            return localizedText(QStringLiteral(
                "This session has no D-Bus session bus, so the accessibility bus can't start. Start your desktop "
                "with one: display managers do, and startx does through dbus-launch."));
        case AccessibilityBusProblem::notInstalled:
            return localizedText(
                QStringLiteral("Install the at-spi2-core package: it provides the accessibility bus."));
        case AccessibilityBusProblem::notRunning:
            return localizedText(QStringLiteral(
                "The accessibility bus is installed but not running. Switch on assistive technologies in your "
                "desktop's accessibility settings, or sign out and back in."));
        }
    }
    switch (card) {
    case PermissionCard::screen:
        return localizedText(QStringLiteral("Sign in to an X11 session so that Quorvel can see the screen."));
    case PermissionCard::accessibility:
        return localizedText(QStringLiteral("Switch on assistive technologies in your desktop's accessibility "
                                            "settings, or install the at-spi2-core package."));
    case PermissionCard::microphone:
        return localizedText(
            QStringLiteral("Plug in a microphone, or switch one on in your desktop's sound settings."));
    }
    return {};
}

PermissionsShown permissionsShown(const FeatureSet& features, const Permissions& permissions, bool reopened,
                                  AccessibilityBusProblem busProblem)
{
    PermissionsShown shown;
    bool anyGranted = false;
    bool holdsBack = false;
    for (const PermissionCard card : neededPermissionCards(features)) {
        const bool granted = isGranted(card, permissions);
        anyGranted = anyGranted || granted;
        const bool current = !granted && !shown.firstMissing;
        if (current)
            shown.firstMissing = card;
        shown.rows.append({card, granted, current});
        const bool outOfReach = card == PermissionCard::accessibility && busProblem != AccessibilityBusProblem::none;
        holdsBack = holdsBack || (!granted && !outOfReach);
        if (!granted && outOfReach)
            shown.withoutLine = localizedText(
                QStringLiteral("Without it, Quorvel can't find your agent's message box or browser tabs, and pastes "
                               "where the keyboard focus is. You can continue now and allow it later."));
    }
    shown.nextEnabled = !holdsBack;
    if (reopened && anyGranted)
        shown.welcomeBackLine = shown.firstMissing
            ? localizedFormat(QStringLiteral("Next: %@. Press Allow next to it."), {cardTitle(*shown.firstMissing)})
            : localizedText(QStringLiteral("Everything is allowed. Press Continue."));
    shown.restartHint = shown.firstMissing == PermissionCard::screen;
    return shown;
}

PermissionsStep::PermissionsStep(const SetupContext& context, QWidget* parent)
    : QWidget(parent)
    , context(context)
    , granted(permissionStates(context.permissions))
    , transition(context.scheduler, context.reduceMotion, [this](qreal progress) { showAt(progress); })
{
    auto* left = new QWidget;
    column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    artSwap = new ArtSwap(context.scheduler, context.reduceMotion);

    split = new Split(context.model,
                      {localizedText(QStringLiteral("Let Quorvel see and ")),
                       localizedText(QStringLiteral("paste")),
                       QString(),
                       localizedText(QStringLiteral("Quorvel uses these only when you press a shortcut.")),
                       localizedText(QStringLiteral("Continue")),
                       false,
                       false,
                       {},
                       setupColor::linen(),
                       // The cards keep their height; a column taller than its room scrolls.
                       new FadingScroll(left, 20, setupColor::paper(), 16),
                       artSwap});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    auto* noteCard = new SetupCardFrame({false, setupColor::cream(), setupColor::cream(), 1});
    auto* noteRow = new QHBoxLayout(noteCard);
    noteRow->setContentsMargins(12, 12, 12, 12);
    noteRow->setSpacing(10);
    auto* bar = new QWidget;
    bar->setFixedWidth(3);
    bar->setAutoFillBackground(true);
    QPalette barColor = bar->palette();
    barColor.setColor(QPalette::Window, setupColor::ruby());
    bar->setPalette(barColor);
    noteRow->addWidget(bar);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(
        setupLabel(localizedText(QStringLiteral("Welcome back. Quorvel reopened, and setup picked up here.")),
                   systemFont(13, QFont::DemiBold), setupColor::ink(), true));
    noteLine = setupLabel(QString(), systemFont(12), setupColor::ink(0.7), true);
    lines->addWidget(noteLine);
    noteRow->addLayout(lines, 1);
    note = new Reveal(noteCard, true, false);
    column->addWidget(note);

    auto* hintText = setupLabel(
        localizedText(QStringLiteral("If your desktop asks to restart Quorvel, say yes. Setup continues from here.")),
        systemFont(12), setupColor::ink(0.6), true);
    hintText->setContentsMargins(2, 0, 2, 0);
    hint = new Reveal(hintText, true, false);
    column->addWidget(hint);
    withoutText = setupLabel(QString(), systemFont(12), setupColor::ink(0.7), true);
    withoutText->setContentsMargins(2, 0, 2, 0);
    without = new Reveal(withoutText, true, false);
    column->addWidget(without);
    column->addStretch(1);

    showState(false);
    timer.start(context.scheduler, recheck, [this] { tick(); });
}

QAbstractButton* PermissionsStep::allowButton(PermissionCard card) const
{
    const PermissionCardRow* shownRow = row(card);
    return shownRow ? shownRow->allowButton() : nullptr;
}

PermissionCardRow* PermissionsStep::row(PermissionCard card) const
{
    for (PermissionCardRow* shownRow : rows)
        if (shownRow->card() == card)
            return shownRow;
    return nullptr;
}

QWidget* PermissionsStep::art() const
{
    return artSwap->current();
}

void PermissionsStep::tick()
{
    timer.start(context.scheduler, recheck, [this] { tick(); });
    const PermissionStates now = permissionStates(context.permissions);
    if (now == granted)
        return;
    granted = now;
    showState(true);
}

void PermissionsStep::makeRows()
{
    qDeleteAll(rows);
    rows.clear();
    for (const PermissionsShown::Row& shownRow : state.rows) {
        auto* cardRow =
            new PermissionCardRow(shownRow.card, shownRow.granted, shownRow.current, [this, card = shownRow.card] {
                // The answer shows at the next reading; nothing here waits for it.
                if (context.permissionRequests)
                    requestPermission(card, *context.permissionRequests);
            });
        column->insertWidget(column->indexOf(hint), cardRow);
        rows.append(cardRow);
    }
}

void PermissionsStep::showState(bool animated)
{
    // Asked only when a reading changes: it waits on the session bus.
    const bool accessibilityMissing = !isGranted(PermissionCard::accessibility, context.permissions);
    busProblem = accessibilityMissing && context.accessibilityProblem ? context.accessibilityProblem()
                                                                      : AccessibilityBusProblem::none;
    state = permissionsShown(context.preferences.features(), context.permissions, context.model.reopened(), busProblem);
    split->setNextEnabled(state.nextEnabled);

    QList<PermissionCard> shownCards;
    for (const PermissionCardRow* shownRow : rows)
        shownCards.append(shownRow->card());
    QList<PermissionCard> neededCards;
    for (const PermissionsShown::Row& shownRow : state.rows)
        neededCards.append(shownRow.card);
    // Other cards are needed only when the features changed meanwhile: they are laid anew.
    if (shownCards != neededCards)
        makeRows();

    const qreal at = transition.value();
    if (!state.welcomeBackLine.isEmpty())
        noteLine->setText(state.welcomeBackLine);
    note->aim(!state.welcomeBackLine.isEmpty(), at);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        rows[i]->setRemedy(cardRemedy(rows[i]->card(), busProblem));
        rows[i]->aim(state.rows[i].granted, state.rows[i].current, at);
    }
    hint->aim(state.restartHint, at);
    if (!state.withoutLine.isEmpty())
        withoutText->setText(state.withoutLine);
    without->aim(!state.withoutLine.isEmpty(), at);

    if (!artSwap->current() || artCard != state.firstMissing) {
        artCard = state.firstMissing;
        if (animated)
            artSwap->swapTo(makeArt(), state.firstMissing ? pictureFrom : thanksFrom);
        else
            artSwap->place(makeArt());
    }
    if (animated)
        transition.start(setupSpring());
    else
        showAt(1);
}

void PermissionsStep::showAt(qreal progress)
{
    note->showAt(progress);
    for (PermissionCardRow* shownRow : rows)
        shownRow->showAt(progress);
    hint->showAt(progress);
    without->showAt(progress);
}

QWidget* PermissionsStep::makeArt() const
{
    if (state.firstMissing)
        return new SystemSettingsPicture(*state.firstMissing, false, context.scheduler, context.reduceMotion);
    auto* thanksPane = new QWidget;
    auto* stack = new QVBoxLayout(thanksPane);
    stack->setSpacing(0);
    stack->addStretch(1);
    stack->addWidget(new ThanksMark, 0, Qt::AlignHCenter);
    stack->addSpacing(16);
    auto* thanks = setupLabel(localizedText(QStringLiteral("Thanks. Quorvel only acts when you ask.")), serifFont(24),
                              setupColor::ink(), true);
    thanks->setAlignment(Qt::AlignCenter);
    thanks->setFixedWidth(360);
    thanks->setMinimumHeight(thanks->heightForWidth(360));
    stack->addWidget(thanks, 0, Qt::AlignHCenter);
    stack->addStretch(1);
    return thanksPane;
}

} // namespace quorvel
