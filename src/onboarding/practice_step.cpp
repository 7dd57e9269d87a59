#include "onboarding/practice_step.h"

#include "hub/settings/shortcut_row.h"
#include "input/hotkey_center.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "onboarding/live_keys.h"
#include "onboarding/paste_loop.h"
#include "onboarding/setup_controls.h"
#include "onboarding/setup_frame.h"
#include "onboarding/setup_style.h"
#include "panels/symbols.h"
#include "panels/typeface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int artWidth = 400;
constexpr int pictureHeight = 250; // the practice picture at an aspect ratio of 1.6

QLabel* practiceLabel(const QString& shown, const QFont& font, const QColor& color)
{
    auto* label = new QLabel(shown);
    label->setFont(font);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, color);
    label->setPalette(colors);
    return label;
}

// The numbered or ticked circle in front of a row.
class StageMarker final : public QWidget {
public:
    StageMarker(int number, bool done, bool current)
        : number(number)
        , done(done)
        , current(current)
    {
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF circle = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        painter.setPen(QPen(done || current ? setupColor::ruby() : setupColor::ink(0.25), 1.5));
        painter.setBrush(done ? setupColor::ruby() : Qt::transparent);
        painter.drawEllipse(circle);
        if (done) {
            drawSymbol(painter, u"checkmark", circle, 8, QFont::Bold, Qt::white);
            return;
        }
        painter.setPen(current ? setupColor::ruby() : setupColor::ink(0.5));
        painter.setFont(systemFont(10, QFont::DemiBold));
        painter.drawText(circle, Qt::AlignCenter, QString::number(number));
    }

private:
    int number;
    bool done;
    bool current;
};

class Arrow final : public QWidget {
public:
    Arrow() { setFixedSize(18, 18); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawSymbol(painter, u"arrow.right", QRectF(rect()), 14, QFont::DemiBold, setupColor::ink(0.5));
    }
};

// The drawn message box of an agent: ruby-edged once something landed in it.
class MockMessageBox final : public QWidget {
public:
    void setCaptured(bool on)
    {
        captured = on;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal edge = captured ? 1.5 : 1;
        painter.setPen(QPen(captured ? setupColor::ruby() : setupColor::ink(0.14), edge));
        painter.setBrush(setupColor::cream());
        painter.drawRoundedRect(QRectF(rect()).adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2), 14, 14);
    }

private:
    bool captured = false;
};

// The picture of a send button; it does nothing.
class SendButtonPicture final : public QWidget {
public:
    SendButtonPicture() { setFixedSize(26, 26); }
    void setCaptured(bool on)
    {
        captured = on;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(setupColor::ink(captured ? 1 : 0.35));
        painter.drawEllipse(QRectF(rect()));
        drawSymbol(painter, u"arrow.up", QRectF(rect()), 12, QFont::Bold, setupColor::cream());
    }

private:
    bool captured = false;
};

LiveKeyLook letterLook(PracticeStage stage)
{
    switch (stage) {
    case PracticeStage::shortcut:
        return LiveKeyLook::idle;
    case PracticeStage::letter:
        return LiveKeyLook::next;
    case PracticeStage::drag:
    case PracticeStage::done:
        return LiveKeyLook::done;
    }
    return LiveKeyLook::idle;
}

} // namespace

QList<PracticeRow> practiceRows(const FeatureSet& features, const QString& shortcutText)
{
    QList<PracticeRow> rows{{PracticeStage::shortcut, localizedFormat(QStringLiteral("Press %@"), {shortcutText})}};
    if (features.contains(Feature::screenshots)) {
        rows.append({PracticeStage::letter, localizedText(QStringLiteral("Press S for an area of the screen"))});
        rows.append({PracticeStage::drag, localizedText(QStringLiteral("Drag over the chart"))});
    } else {
        rows.append({PracticeStage::letter, localizedText(QStringLiteral("Press V for the clipboard"))});
    }
    return rows;
}

QString practiceLetter(const FeatureSet& features)
{
    return features.contains(Feature::screenshots) ? QStringLiteral("S") : QStringLiteral("V");
}

QString practiceShortcutText(const HotkeyCenter& hotkeys, const KeyboardLayout& layout)
{
    const auto shortcuts = hotkeys.shortcuts();
    if (const auto sendList = shortcuts.constFind(AppAction::palette); sendList != shortcuts.constEnd())
        return sendList->displayText(layout);
    return localizedText(QStringLiteral("the shortcut"));
}

PracticeStep::PracticeStep(const SetupContext& context, QWidget* parent)
    : QWidget(parent)
    , context(context)
{
    auto* left = new QWidget;
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(6);
    rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    leftColumn->addLayout(rows);
    if (context.recorder)
        leftColumn->addWidget(shortcutRepair());
    leftColumn->addStretch(1);

    auto* artPane = new QWidget;
    auto* art = new QVBoxLayout(artPane);
    art->setContentsMargins(0, 0, 0, 0);
    art->setSpacing(14);
    art->addStretch(1);
    auto* header = new QWidget;
    header->setMinimumHeight(70);
    auto* headerStack = new QVBoxLayout(header);
    headerStack->setContentsMargins(0, 0, 0, 0);
    headerStack->setSpacing(6);
    title = new PromptText(QString());
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    hint = practiceLabel(QString(), systemFont(14), setupColor::ink(0.7));
    hint->setAlignment(Qt::AlignCenter);
    headerStack->addWidget(title);
    headerStack->addWidget(hint);
    art->addWidget(header);

    auto* keys = new QHBoxLayout;
    keys->setSpacing(14);
    keys->addStretch(1);
    const auto shortcuts = context.hotkeys.shortcuts();
    if (const auto sendList = shortcuts.constFind(AppAction::palette); sendList != shortcuts.constEnd()) {
        shortcutKeys = new LiveShortcutKeys(*sendList, context.keyboardLayout, 24, context.reduceMotion);
        keys->addWidget(shortcutKeys);
    }
    keys->addWidget(new Arrow, 0, Qt::AlignVCenter);
    letterKey =
        new LiveKey(practiceLetter(context.preferences.features()), LiveKeyLook::idle, 24, context.reduceMotion);
    keys->addWidget(letterKey);
    keys->addStretch(1);
    art->addLayout(keys);

    auto* picture = new QLabel;
    picture->setPixmap(QPixmap::fromImage(practiceScreenPicture().scaled(
        QSize(artWidth, pictureHeight) * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    picture->setFixedSize(artWidth, pictureHeight);
    picture->setScaledContents(true);
    art->addWidget(picture, 0, Qt::AlignHCenter);

    box = new MockMessageBox;
    box->setFixedWidth(artWidth);
    auto* boxStack = new QVBoxLayout(box);
    boxStack->setContentsMargins(12, 12, 12, 12);
    boxStack->setSpacing(10);
    boxPicture = new QLabel;
    boxPicture->setScaledContents(true);
    boxText = practiceLabel(QString(), systemFont(13), setupColor::ink());
    boxText->setWordWrap(true);
    boxText->setMargin(8);
    boxFooter = practiceLabel(QString(), systemFont(13), setupColor::ink(0.5));
    boxStack->addWidget(boxPicture, 0, Qt::AlignLeft);
    boxStack->addWidget(boxText);
    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    footer->addWidget(boxFooter);
    footer->addStretch(1);
    sendPicture = new SendButtonPicture;
    footer->addWidget(sendPicture);
    boxStack->addLayout(footer);
    art->addWidget(box, 0, Qt::AlignHCenter);
    art->addStretch(1);

    split = new Split(context.model,
                      {localizedText(QStringLiteral("Now ")),
                       localizedText(QStringLiteral("try it")),
                       QString(),
                       localizedText(QStringLiteral(
                           "One shortcut, one letter. What you capture lands in the message box on the right.")),
                       localizedText(QStringLiteral("Skip for now")),
                       true,
                       true,
                       {},
                       setupColor::sand(),
                       left,
                       artPane});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    // The hooks of the practice send, cleared again when the step goes.
    context.hotkeys.observer = [this](AppAction action) {
        if (action != AppAction::palette)
            return;
        firing = true;
        showStage();
        // Each press ends its own firing; a later press does not cancel an earlier end.
        this->context.scheduler.after(firingFor, this, [this] {
            firing = false;
            showStage();
        });
    };
    if (context.practice.setHandler)
        context.practice.setHandler([this](const Payload& payload) { receive(payload); });
    showStage();
    showBox();
    pollTimer.start(context.scheduler, pollEvery, [this] { poll(); });
}

PracticeStep::~PracticeStep()
{
    context.hotkeys.observer = {};
    if (context.practice.setHandler)
        context.practice.setHandler({});
}

QString PracticeStep::stageTitle() const
{
    switch (state.stage()) {
    case PracticeStage::shortcut:
        return localizedFormat(QStringLiteral("Press %@ now."),
                               {practiceShortcutText(context.hotkeys, context.keyboardLayout)});
    case PracticeStage::letter:
        return localizedFormat(QStringLiteral("Now press %@."), {practiceLetter(context.preferences.features())});
    case PracticeStage::drag:
        return localizedText(QStringLiteral("Drag over the chart."));
    case PracticeStage::done:
        return localizedText(QStringLiteral("That's what your agent gets."));
    }
    return {};
}

QString PracticeStep::stageHint() const
{
    switch (state.stage()) {
    case PracticeStage::shortcut:
        return localizedText(QStringLiteral("It's the real thing, but nothing leaves this window."));
    case PracticeStage::letter:
        return localizedText(QStringLiteral("The list is open. One letter picks what to send."));
    case PracticeStage::drag:
        return localizedText(QStringLiteral("Any part you like. Esc backs out."));
    case PracticeStage::done:
        return localizedText(context.preferences.afterPaste() == AfterPaste::pasteAndSend
                                 ? QStringLiteral("Quorvel presses Enter for you, as you set in Settings.")
                                 : QStringLiteral("You press Enter when you're ready. We're not touching that one."));
    }
    return {};
}

void PracticeStep::poll()
{
    pollTimer.start(context.scheduler, pollEvery, [this] { poll(); });
    const quint64 held = context.practice.heldModifiers ? context.practice.heldModifiers() : 0;
    bool changed = held != heldKeys;
    heldKeys = held;
    const PracticeSight sight{context.practice.sendListOpen && context.practice.sendListOpen(),
                              context.practice.selectorOpen && context.practice.selectorOpen()};
    // An idle step redraws nothing.
    changed = state.poll(sight, context.scheduler.now()) || changed;
    if (changed)
        showStage();
}

QWidget* PracticeStep::shortcutRepair()
{
    auto* repair = new QWidget;
    auto* column = new QVBoxLayout(repair);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(4);
    auto* message = practiceLabel(QString(), systemFont(12), setupColor::ruby());
    message->setWordWrap(true);
    column->addWidget(message);
    sendListRow = new ShortcutRow(AppAction::palette, context.hotkeys, *context.recorder, context.keyboardLayout,
                                  {.showTitle = false, .showsChange = true});
    column->addWidget(sendListRow);
    // Shown only while the desktop refuses the Send list's shortcut, so that another can be
    // recorded right here.
    const auto follow = [this, repair, message] {
        const auto failed = context.hotkeys.failed();
        const auto problem = failed.constFind(AppAction::palette);
        repair->setVisible(problem != failed.cend());
        if (problem != failed.cend())
            message->setText(problem->message());
    };
    connect(&context.hotkeys, &HotkeyCenter::failedChanged, repair, follow);
    follow();
    return repair;
}

void PracticeStep::receive(const Payload& payload)
{
    state.receive(payload);
    showStage();
    showBox();
    window()->raise();
    window()->activateWindow();
}

void PracticeStep::showStage()
{
    while (QLayoutItem* item = rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<PracticeRow> list =
        practiceRows(context.preferences.features(), practiceShortcutText(context.hotkeys, context.keyboardLayout));
    for (qsizetype i = 0; i < list.size(); ++i) {
        const bool current = list[i].stage == state.stage();
        const bool done = list[i].stage < state.stage();
        auto* card = new SetupCardFrame(
            {false, setupColor::cream(), current ? setupColor::ruby() : setupColor::ink(0.14), current ? 1.5 : 1.0});
        auto* line = new QHBoxLayout(card);
        line->setContentsMargins(int(SetupCard::sidePadding), int(SetupCard::topPadding), int(SetupCard::sidePadding),
                                 int(SetupCard::topPadding));
        line->setSpacing(10);
        line->addWidget(new StageMarker(int(i) + 1, done, current));
        line->addWidget(practiceLabel(list[i].title, systemFont(14, current ? QFont::DemiBold : QFont::Medium),
                                      setupColor::ink(current || done ? 1 : 0.6)));
        line->addStretch(1);
        rows->addWidget(card);
    }

    // The instruction's words are set when it is made: a new stage makes a new one.
    auto* madeTitle = new PromptText(stageTitle());
    madeTitle->setAlignment(Qt::AlignCenter);
    // A long instruction wraps within the art's width.
    madeTitle->setWordWrap(true);
    madeTitle->setFixedWidth(artWidth + 40);
    delete title->parentWidget()->layout()->replaceWidget(title, madeTitle);
    delete title;
    title = madeTitle;
    hint->setText(stageHint());
    if (shortcutKeys)
        shortcutKeys->show(heldKeys, state.stage() != PracticeStage::shortcut, firing);
    letterKey->setLook(letterLook(state.stage()));
    split->setNextTitle(localizedText(state.captured() ? QStringLiteral("Continue") : QStringLiteral("Skip for now")));
    split->setNextQuiet(!state.captured());
}

void PracticeStep::showBox()
{
    const bool captured = state.captured();
    boxPicture->setVisible(state.picture().has_value());
    if (state.picture()) {
        const QSize fitted = state.picture()->size().scaled(160, 76, Qt::KeepAspectRatio);
        boxPicture->setPixmap(QPixmap::fromImage(*state.picture()));
        boxPicture->setFixedSize(fitted);
    }
    boxText->setVisible(state.words().has_value());
    boxText->setText(state.words().value_or(QString()));
    boxFooter->setText(
        localizedText(captured ? QStringLiteral("Not sent yet") : QStringLiteral("Your agent's message box")));
    boxFooter->setFont(systemFont(13, captured ? QFont::Medium : QFont::Normal));
    static_cast<MockMessageBox*>(box)->setCaptured(captured);
    static_cast<SendButtonPicture*>(sendPicture)->setCaptured(captured);
}

} // namespace quorvel
