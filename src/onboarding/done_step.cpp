#include "onboarding/done_step.h"

#include "input/hotkey_center.h"
#include "model/localized_text.h"
#include "onboarding/setup_controls.h"
#include "onboarding/setup_frame.h"
#include "onboarding/setup_style.h"
#include "panels/controls/keycap.h"
#include "panels/pasted_key.h"
#include "panels/typeface.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr qreal closingSize = 52;
constexpr qreal closingSpacing = 14;
constexpr qreal closingSides = 40;
constexpr qreal leastScale = 0.6;

// "Stop wasting time." over the first words and the last one on a pasted key, in cream,
// shrunk as a whole, down to 60 %, to fit the pane.
class ClosingPicture final : public QWidget {
public:
    explicit ClosingPicture(QWidget* parent = nullptr)
        : QWidget(parent)
        , firstLine(localizedText(QStringLiteral("Stop wasting time.")))
        , words(closingWords(localizedText(QStringLiteral("Start quorveling."))))
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setAccessibleName(firstLine + QLatin1Char(' ') + localizedText(QStringLiteral("Start quorveling.")));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QFont serif = serifFont(closingSize);
        const QFontMetricsF metrics(serif);
        const PastedKey key{closingSize, setupColor::ink()};
        const QMarginsF keyPadding(0.14 * closingSize, 0, 0.14 * closingSize, 0.06 * closingSize);
        const QSizeF lastSize = words.last.isEmpty()
            ? QSizeF()
            : key.sizeAround(QSizeF(metrics.horizontalAdvance(words.last), metrics.height()).grownBy(keyPadding));
        const qreal leadingWidth = metrics.horizontalAdvance(words.leading);
        const qreal secondWidth = leadingWidth + closingSpacing + lastSize.width();
        const qreal widest = std::max(metrics.horizontalAdvance(firstLine), secondWidth);
        const qreal drawnHeight = metrics.height() + closingSpacing + std::max(metrics.height(), lastSize.height());
        const qreal room = width() - 2 * closingSides;
        const qreal scale = std::clamp(room / widest, leastScale, 1.0);

        painter.translate(width() / 2.0, height() / 2.0);
        painter.scale(scale, scale);
        painter.translate(0, -drawnHeight / 2);
        painter.setFont(serif);
        painter.setPen(setupColor::cream());
        painter.drawText(QRectF(-widest / 2, 0, widest, metrics.height()), Qt::AlignCenter, firstLine);

        const qreal top = metrics.height() + closingSpacing;
        const qreal lineHeight = std::max(metrics.height(), lastSize.height());
        const qreal left = -secondWidth / 2;
        painter.drawText(QRectF(left, top, leadingWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, words.leading);
        if (!words.last.isEmpty()) {
            const QRectF bounds(
                QPointF(left + leadingWidth + closingSpacing, top + (lineHeight - lastSize.height()) / 2), lastSize);
            key.paint(painter, bounds, [&](QPainter& face, const QRectF& rect) {
                face.setFont(serif);
                face.drawText(rect.marginsRemoved(keyPadding), Qt::AlignCenter, words.last);
            });
        }
    }

private:
    QString firstLine;
    ClosingWords words;
};

} // namespace

ClosingWords closingWords(const QString& text)
{
    QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    const QString last = words.takeLast();
    return {words.join(QLatin1Char(' ')), last};
}

QString doneSubtitle(const HotkeyCenter& hotkeys, const KeyboardLayout& layout)
{
    const auto shortcuts = hotkeys.shortcuts();
    if (const auto sendList = shortcuts.constFind(AppAction::palette); sendList != shortcuts.constEnd())
        return localizedFormat(QStringLiteral("Press %@ in any app to send something."),
                               {sendList->displayText(layout)});
    return localizedText(QStringLiteral("Click Quorvel's icon in the tray to send something."));
}

QString doneKeycapText(AppAction action, const HotkeyCenter& hotkeys, const KeyboardLayout& layout)
{
    const auto shortcuts = hotkeys.shortcuts();
    if (const auto shortcut = shortcuts.constFind(action); shortcut != shortcuts.constEnd())
        return shortcut->displayText(layout);
    return localizedText(QStringLiteral("None"));
}

const QList<AppAction>& DoneStep::actions()
{
    static const QList<AppAction> listed{AppAction::palette, AppAction::screenshot};
    return listed;
}

DoneStep::DoneStep(const SetupContext& context, QWidget* parent)
    : QWidget(parent)
    , hotkeys(context.hotkeys)
    , layout(context.keyboardLayout)
{
    auto* list = new QWidget;
    auto* stack = new QVBoxLayout(list);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    for (const AppAction action : actions()) {
        auto* card = new SetupCardFrame({false, setupColor::cream(), setupColor::ink(0.14), 1});
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(int(SetupCard::sidePadding), int(SetupCard::topPadding), int(SetupCard::sidePadding),
                                int(SetupCard::topPadding));
        auto* title = new QLabel(settingsTitle(action));
        title->setFont(systemFont(14));
        row->addWidget(title);
        row->addStretch(1);
        auto* cap = new Keycap({doneKeycapText(action, hotkeys, layout), false, 12});
        caps.append(cap);
        row->addWidget(cap, 0, Qt::AlignVCenter);
        stack->addWidget(card);
    }

    split = new Split(context.model,
                      {localizedText(QStringLiteral("You're ")), localizedText(QStringLiteral("all set")), QString(),
                       doneSubtitle(hotkeys, layout), localizedText(QStringLiteral("Open Quorvel")), false, true,
                       context.finish, setupColor::ruby(), list, new ClosingPicture});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(split);

    connect(&context.hotkeys, &HotkeyCenter::shortcutsChanged, this, &DoneStep::showShortcuts);
}

void DoneStep::showShortcuts()
{
    split->setSubtitle(doneSubtitle(hotkeys, layout));
    for (qsizetype i = 0; i < caps.size(); ++i) {
        // A key cap's text is fixed; a new one takes its place.
        auto* fresh = new Keycap({doneKeycapText(actions()[i], hotkeys, layout), false, 12});
        delete caps[i]->parentWidget()->layout()->replaceWidget(caps[i], fresh);
        delete caps[i];
        caps[i] = fresh;
    }
}

} // namespace quorvel
