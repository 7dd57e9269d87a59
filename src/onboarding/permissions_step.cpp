#include "onboarding/permissions_step.h"

#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "onboarding/onboarding_model.h"
#include "onboarding/setup_controls.h"
#include "onboarding/setup_frame.h"
#include "onboarding/setup_style.h"
#include "panels/controls/styled_button.h"
#include "panels/symbols.h"
#include "panels/typeface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr auto switchOff = std::chrono::milliseconds(1200);
constexpr auto switchOn = std::chrono::milliseconds(2000);

Permissions::Pane paneOf(PermissionCard card)
{
    switch (card) {
    case PermissionCard::screen:
        return Permissions::Pane::screen;
    case PermissionCard::accessibility:
        return Permissions::Pane::accessibility;
    case PermissionCard::microphone:
        return Permissions::Pane::microphone;
    }
    return Permissions::Pane::accessibility;
}

QLabel* text(const QString& shown, const QFont& font, const QColor& color, bool wraps = false)
{
    auto* label = new QLabel(shown);
    label->setFont(font);
    label->setWordWrap(wraps);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, color);
    label->setPalette(colors);
    return label;
}

// A drawn window of the desktop's settings with the switch to turn on, which keeps
// switching on and off unless motion is reduced. Clicks pass it by; it is not read aloud.
class SettingsPicture final : public QWidget {
public:
    SettingsPicture(PermissionCard card, Scheduler& scheduler, bool reduceMotion)
        : card(card)
        , scheduler(scheduler)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(400, 198);
        setAccessibleName(QString());
        if (reduceMotion)
            on = true;
        else
            flip(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(setupColor::ink(0.12), 1));
        painter.setBrush(QColor(255, 255, 255, 191));
        painter.drawRoundedRect(frame, 12, 12);
        for (int i = 0; i < 3; ++i) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(setupColor::ink(0.18));
            painter.drawEllipse(QRectF(12 + i * 15, 9.5, 9, 9));
        }
        const QRectF sidebar(0.5, 28, 104, 169.5);
        painter.fillRect(sidebar, setupColor::ink(0.04));
        qreal y = sidebar.top() + 14;
        for (const qreal width : {54, 70, 46, 62, 50}) {
            painter.setBrush(setupColor::ink(0.10));
            painter.drawRoundedRect(QRectF(14, y, width, 8), 3, 3);
            y += 17;
        }
        const qreal left = sidebar.right() + 16;
        painter.setPen(setupColor::ink());
        painter.setFont(systemFont(14, QFont::DemiBold));
        painter.drawText(QRectF(left, 44, width() - left - 16, 20), Qt::AlignLeft | Qt::AlignVCenter,
                         cardSettingsName(card));
        const QRectF row(left, 76, width() - left - 16, 46);
        painter.setPen(Qt::NoPen);
        painter.setBrush(setupColor::ink(0.04));
        painter.drawRoundedRect(row, 8, 8);
        painter.setPen(setupColor::ink());
        painter.setFont(systemFont(13, QFont::Medium));
        painter.drawText(row.adjusted(10, 0, -56, 0), Qt::AlignLeft | Qt::AlignVCenter, switchLabel());
        const QRectF capsule(row.right() - 46, row.center().y() - 10.5, 36, 21);
        painter.setPen(Qt::NoPen);
        painter.setBrush(on ? QColor(0, 122, 255) : setupColor::ink(0.16));
        painter.drawRoundedRect(capsule, 10.5, 10.5);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(on ? capsule.right() - 19 : capsule.left() + 2, capsule.top() + 2, 17, 17));
        painter.setBrush(setupColor::ink(0.08));
        painter.drawRoundedRect(QRectF(left, row.bottom() + 12, 150, 8), 3, 3);
    }

private:
    QString switchLabel() const
    {
        // The accessibility bus serves every application at once: the switch is the desktop's.
        return card == PermissionCard::accessibility ? localizedText(QStringLiteral("Assistive technologies"))
                                                     : QStringLiteral("Quorvel");
    }

    void flip(bool nowOn)
    {
        on = nowOn;
        update();
        timer.start(scheduler, nowOn ? Scheduler::Duration(switchOn) : Scheduler::Duration(switchOff),
                    [this, nowOn] { flip(!nowOn); });
    }

    PermissionCard card;
    Scheduler& scheduler;
    ScopedTimer timer;
    bool on = false;
};

class CheckMark final : public QWidget {
public:
    explicit CheckMark(bool on)
        : on(on)
    {
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintCheckBox(painter, QRectF(rect()), on ? 1 : 0);
    }

private:
    bool on;
};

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

QString cardRemedy(PermissionCard card)
{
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

PermissionsShown permissionsShown(const FeatureSet& features, const Permissions& permissions, bool reopened)
{
    PermissionsShown shown;
    bool anyGranted = false;
    for (const PermissionCard card : neededPermissionCards(features)) {
        const bool granted = isGranted(card, permissions);
        anyGranted = anyGranted || granted;
        const bool current = !granted && !shown.firstMissing;
        if (current)
            shown.firstMissing = card;
        shown.rows.append({card, granted, current});
    }
    shown.nextEnabled = !shown.firstMissing;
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
{
    auto* left = new QWidget;
    column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* artPane = new QWidget;
    art = new QVBoxLayout(artPane);
    art->setContentsMargins(0, 0, 0, 0);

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
                       left,
                       artPane});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);
    showState();
    timer.start(context.scheduler, recheck, [this] { tick(); });
}

QAbstractButton* PermissionsStep::allowButton(PermissionCard card) const
{
    for (const auto& [shownCard, button] : allows)
        if (shownCard == card)
            return button;
    return nullptr;
}

void PermissionsStep::tick()
{
    timer.start(context.scheduler, recheck, [this] { tick(); });
    const PermissionStates now = permissionStates(context.permissions);
    if (now == granted)
        return;
    granted = now;
    showState();
}

void PermissionsStep::showState()
{
    state = permissionsShown(context.preferences.features(), context.permissions, context.model.reopened());
    split->setNextEnabled(state.nextEnabled);
    allows.clear();
    for (QVBoxLayout* pane : {column, art})
        while (QLayoutItem* item = pane->takeAt(0)) {
            delete item->widget();
            delete item;
        }

    if (!state.welcomeBackLine.isEmpty()) {
        auto* note = new SetupCardFrame({false, setupColor::cream(), setupColor::cream(), 1});
        auto* line = new QHBoxLayout(note);
        line->setContentsMargins(12, 12, 12, 12);
        line->setSpacing(10);
        auto* bar = new QWidget;
        bar->setFixedWidth(3);
        bar->setAutoFillBackground(true);
        QPalette barColor = bar->palette();
        barColor.setColor(QPalette::Window, setupColor::ruby());
        bar->setPalette(barColor);
        line->addWidget(bar);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(2);
        lines->addWidget(
            text(localizedText(QStringLiteral("Welcome back. Quorvel reopened, and setup picked up here.")),
                 systemFont(13, QFont::DemiBold), setupColor::ink(), true));
        lines->addWidget(text(state.welcomeBackLine, systemFont(12), setupColor::ink(0.7), true));
        line->addLayout(lines, 1);
        column->addWidget(note);
    }
    for (const PermissionsShown::Row& shownRow : state.rows) {
        auto* card =
            new SetupCardFrame({true, setupColor::cream(), shownRow.current ? setupColor::ink() : setupColor::ink(0.14),
                                shownRow.current ? 1.5 : 1.0});
        card->setAccessibleName(cardTitle(shownRow.card));
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(int(SetupCard::sidePadding), int(SetupCard::topPadding), int(SetupCard::sidePadding),
                                int(SetupCard::topPadding));
        row->setSpacing(12);
        row->addWidget(new CheckMark(shownRow.granted), 0, Qt::AlignVCenter);
        auto* words = new QVBoxLayout;
        words->setSpacing(2);
        words->addWidget(text(cardTitle(shownRow.card), systemFont(15, QFont::DemiBold), setupColor::ink()));
        words->addWidget(text(cardDetail(shownRow.card), systemFont(12), setupColor::ink(0.65), true));
        if (!shownRow.granted)
            words->addWidget(text(cardRemedy(shownRow.card), systemFont(12), setupColor::ink(0.65), true));
        row->addLayout(words, 1);
        row->addSpacing(8);
        if (shownRow.granted) {
            auto* allowed =
                text(localizedText(QStringLiteral("Allowed")), systemFont(13, QFont::DemiBold), setupColor::ink(0.6));
            allowed->setMinimumWidth(84);
            allowed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            row->addWidget(allowed);
        } else {
            const ButtonStyle style =
                shownRow.current ? ButtonStyle(ActionButton{false, 84, 32}) : ButtonStyle(QuietButton{false, 84, 32});
            auto* allow = new StyledButton(style, localizedText(QStringLiteral("Allow")));
            connect(allow, &QAbstractButton::clicked, this, [this, card = shownRow.card] {
                // The answer shows at the next reading; nothing here waits for it.
                if (context.permissionRequests) {
                    context.permissionRequests->request(paneOf(card));
                    openPrivacyPane(*context.permissionRequests, paneOf(card));
                }
            });
            allows.append({shownRow.card, allow});
            row->addWidget(allow, 0, Qt::AlignVCenter);
        }
        column->addWidget(card);
    }
    if (state.restartHint) {
        auto* hint = text(localizedText(QStringLiteral(
                              "If your desktop asks to restart Quorvel, say yes. Setup continues from here.")),
                          systemFont(12), setupColor::ink(0.6), true);
        hint->setContentsMargins(2, 0, 2, 0);
        column->addWidget(hint);
    }
    column->addStretch(1);

    art->addStretch(1);
    if (state.firstMissing) {
        auto* caption = text(localizedText(QStringLiteral("What to switch on in your desktop's settings")),
                             systemFont(13, QFont::DemiBold), setupColor::ink(0.6));
        art->addWidget(caption, 0, Qt::AlignHCenter);
        art->addSpacing(18);
        art->addWidget(new SettingsPicture(*state.firstMissing, context.scheduler, context.reduceMotion), 0,
                       Qt::AlignHCenter);
        art->addSpacing(18);
        auto* instruction = text(
            localizedText(*state.firstMissing == PermissionCard::accessibility
                              ? QStringLiteral("Turn assistive technologies on there, then come back to this window.")
                              : QStringLiteral("Turn Quorvel on there, then come back to this window.")),
            serifFont(22), setupColor::ink(), true);
        instruction->setAlignment(Qt::AlignCenter);
        // A fixed width lets the wrapped lines take the height they need.
        instruction->setFixedWidth(360);
        art->addWidget(instruction, 0, Qt::AlignHCenter);
    } else {
        art->addWidget(new ThanksMark, 0, Qt::AlignHCenter);
        art->addSpacing(16);
        auto* thanks = text(localizedText(QStringLiteral("Thanks. Quorvel only acts when you ask.")), serifFont(24),
                            setupColor::ink(), true);
        thanks->setAlignment(Qt::AlignCenter);
        thanks->setFixedWidth(360);
        art->addWidget(thanks, 0, Qt::AlignHCenter);
    }
    art->addStretch(1);
}

} // namespace quorvel
