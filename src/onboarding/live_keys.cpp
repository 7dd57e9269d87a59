#include "onboarding/live_keys.h"

#include "onboarding/setup_style.h"
#include "panels/rounded.h"
#include "panels/typeface.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

namespace quorvel {

namespace {

// The ring may swell past the key by a tenth; the widget keeps room for it.
constexpr qreal ringRoom = 0.06;

bool isLit(LiveKeyLook look)
{
    return look == LiveKeyLook::held || look == LiveKeyLook::done;
}

QString withoutTrailingPunctuation(QString word)
{
    while (!word.isEmpty() && QStringLiteral(".,;:!?").contains(word.back()))
        word.chop(1);
    return word;
}

bool namesModifier(const QString& part)
{
    static const quint32 masks[] = {modifierMask::command, modifierMask::shift, modifierMask::option,
                                    modifierMask::control};
    for (const quint32 mask : masks)
        if (modifierNames(mask).constFirst() == part)
            return true;
    return false;
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace

QList<LiveKeyState> liveShortcutKeys(const Shortcut& shortcut, const QString& keyName, quint64 held, bool done,
                                     bool firing)
{
    const QList<Shortcut::ModifierEntry> entries = shortcut.modifierEntries();
    std::optional<QString> next;
    for (const auto& entry : entries)
        if (!(held & entry.flag)) {
            next = entry.name;
            break;
        }

    QList<LiveKeyState> keys;
    for (const auto& entry : entries) {
        LiveKeyLook look = LiveKeyLook::idle;
        if (held & entry.flag)
            look = LiveKeyLook::held;
        else if (done)
            look = LiveKeyLook::done;
        else if (next == entry.name)
            look = LiveKeyLook::next;
        keys.append({entry.name, look});
    }
    LiveKeyLook keyLook = LiveKeyLook::idle;
    if (firing)
        keyLook = LiveKeyLook::held;
    else if (done)
        keyLook = LiveKeyLook::done;
    else if (!next)
        keyLook = LiveKeyLook::next;
    keys.append({keyName, keyLook});
    return keys;
}

QList<PromptWord> promptWords(const QString& text)
{
    QList<PromptWord> words;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool isKey = std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); }) || holdsChord(word);
        if (!isKey)
            for (const QString& part : withoutTrailingPunctuation(word).split(QLatin1Char('+')))
                isKey = isKey || namesModifier(part);
        words.append({word, isKey});
    }
    return words;
}

PromptText::PromptText(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    const QString serif = youngSerifFamily();
    const QString system = systemFont(23).family();
    QString html;
    for (const PromptWord& word : promptWords(text)) {
        if (!html.isEmpty())
            html += QStringLiteral("<span style=\"font-family:'%1'; font-size:26pt\"> </span>").arg(serif);
        html += word.isKey
            ? QStringLiteral("<span style=\"font-family:'%1'; font-size:23pt; font-weight:600\">%2</span>")
                  .arg(system, escaped(word.text))
            : QStringLiteral("<span style=\"font-family:'%1'; font-size:26pt\">%2</span>")
                  .arg(serif, escaped(word.text));
    }
    setTextFormat(Qt::RichText);
    setText(html);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setWordWrap(true);
    setAccessibleName(text);
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, setupColor::ink());
    setPalette(colors);
}

LiveKey::LiveKey(const QString& label, LiveKeyLook look, qreal size, bool reduceMotion, QWidget* parent)
    : QWidget(parent)
    , label(label)
    , shownLook(look)
    , size(size)
    , reduceMotion(reduceMotion)
    , pressed(look == LiveKeyLook::held ? 1 : 0)
{
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    press.setDuration(260);
    press.setEasingCurve(QEasingCurve::OutBack);
    connect(&press, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        pressed = value.toReal();
        update();
    });
    breathing.setStartValue(0.0);
    breathing.setEndValue(1.0);
    breathing.setDuration(900);
    breathing.setEasingCurve(QEasingCurve::OutCubic);
    breathing.setLoopCount(-1);
    connect(&breathing, &QVariantAnimation::valueChanged, this, [this] { update(); });
    breatheWhileNext();
}

void LiveKey::setLook(LiveKeyLook look)
{
    if (look == shownLook)
        return;
    const qreal target = look == LiveKeyLook::held ? 1 : 0;
    shownLook = look;
    press.stop();
    if (reduceMotion) {
        pressed = target;
    } else {
        press.setStartValue(pressed);
        press.setEndValue(target);
        press.start();
    }
    breatheWhileNext();
    update();
}

void LiveKey::showEvent(QShowEvent*)
{
    breatheWhileNext();
}

void LiveKey::hideEvent(QHideEvent*)
{
    breathing.stop();
}

void LiveKey::breatheWhileNext()
{
    if (shownLook == LiveKeyLook::next && !reduceMotion && isVisible())
        breathing.start();
    else
        breathing.stop();
}

QSize LiveKey::sizeHint() const
{
    const QFontMetricsF metrics(systemFont(size, QFont::Medium));
    const qreal faceWidth = std::max(metrics.horizontalAdvance(label), 1.7 * size) + 0.16 * size;
    const qreal faceHeight = std::max(metrics.height(), 1.7 * size);
    const qreal room = ringRoom * faceWidth + 2;
    return {qCeil(faceWidth + 2 * room), qCeil(faceHeight + 0.2 * size + 2 * room)};
}

void LiveKey::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = systemFont(size, QFont::Medium);
    const QFontMetricsF metrics(font);
    const qreal faceWidth = std::max(metrics.horizontalAdvance(label), 1.7 * size) + 0.16 * size;
    const qreal faceHeight = std::max(metrics.height(), 1.7 * size);
    const qreal room = ringRoom * faceWidth + 2;
    const QRectF rest(room, room, faceWidth, faceHeight);
    const qreal radius = 0.42 * size;
    const qreal drop = 0.2 * size;
    const bool lit = isLit(shownLook);

    fillRounded(painter, rest.translated(0, drop), radius, lit ? setupColor::ember() : setupColor::ink());
    const QRectF face = rest.translated(0, drop * pressed);
    fillRounded(painter, face, radius, lit ? setupColor::ruby() : setupColor::cream());
    strokeInside(painter, face, radius, 2, lit ? setupColor::ruby() : setupColor::ink());
    if (shownLook == LiveKeyLook::next) {
        const qreal swell = isBreathing() ? breathing.currentValue().toReal() : 0;
        painter.save();
        painter.setOpacity(1 - swell);
        painter.translate(face.center());
        painter.scale(1 + 0.1 * swell, 1 + 0.1 * swell);
        painter.translate(-face.center());
        strokeInside(painter, face, radius, 3, setupColor::ruby());
        painter.restore();
    }
    painter.setFont(font);
    painter.setPen(lit ? setupColor::cream() : setupColor::ink());
    painter.drawText(face, Qt::AlignCenter, label);
}

LiveShortcutKeys::LiveShortcutKeys(const Shortcut& shortcut, const KeyboardLayout& layout, qreal size,
                                   bool reduceMotion, QWidget* parent)
    : QWidget(parent)
    , shortcut(shortcut)
    , keyName(Shortcut::keyName(shortcut.keyCode, layout))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(0.28 * size));
    for (const LiveKeyState& key : liveShortcutKeys(shortcut, keyName, 0, false, false)) {
        auto* cap = new LiveKey(key.label, key.look, size, reduceMotion);
        caps.append(cap);
        row->addWidget(cap, 0, Qt::AlignVCenter);
    }
}

void LiveShortcutKeys::show(quint64 held, bool done, bool firing)
{
    const QList<LiveKeyState> keys = liveShortcutKeys(shortcut, keyName, held, done, firing);
    for (qsizetype i = 0; i < keys.size() && i < caps.size(); ++i)
        caps[i]->setLook(keys[i].look);
}

} // namespace quorvel
