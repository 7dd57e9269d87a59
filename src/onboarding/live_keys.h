#pragma once

#include "model/shortcut.h"

#include <QLabel>
#include <QList>
#include <QVariantAnimation>
#include <QWidget>

namespace quorvel {

class KeyboardLayout;

// How one drawn key looks: waiting, the key to press next, held down now, or pressed earlier.
// Held and done are lit.
enum class LiveKeyLook { idle, next, held, done };

// One key of a shortcut row, as the row draws it.
struct LiveKeyState {
    QString label;
    LiveKeyLook look = LiveKeyLook::idle;

    bool operator==(const LiveKeyState&) const = default;
};

// The keys of `shortcut`, each modifier then the key, with the look that the held modifier
// keys (keyFlag bits), the shortcut's having been pressed already and its firing now give:
// the ring sits on the first modifier not held, in the order Linux names them, and moves to
// the key once every modifier is held.
QList<LiveKeyState> liveShortcutKeys(const Shortcut& shortcut, const QString& keyName, quint64 held, bool done,
                                     bool firing);

// A word of an instruction and whether it names keys: a chord or a modifier's name
// ("Ctrl+Shift+2", "Alt+Space", "Ctrl") or anything holding a digit. Key words are set in
// the system font, the others in the serif.
struct PromptWord {
    QString text;
    bool isKey = false;

    bool operator==(const PromptWord&) const = default;
};

QList<PromptWord> promptWords(const QString& text);

// An instruction in the serif display face with its key words in the system font, lines
// centred, in ink.
class PromptText final : public QLabel {
    Q_OBJECT
public:
    explicit PromptText(const QString& text, QWidget* parent = nullptr);
};

// One drawn key cap in one of the four looks; every measure is a multiple of `size`, the
// font size of its label. The key to press next breathes a ring outwards, unless motion is
// reduced; a held key sits down on its lip.
class LiveKey final : public QWidget {
    Q_OBJECT
public:
    LiveKey(const QString& label, LiveKeyLook look, qreal size, bool reduceMotion, QWidget* parent = nullptr);

    LiveKeyLook look() const { return shownLook; }
    void setLook(LiveKeyLook look);
    bool isBreathing() const { return breathing.state() == QAbstractAnimation::Running; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The ring breathes only while the key is on screen: a hidden setup window wakes for nothing.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void breatheWhileNext();

    QString label;
    LiveKeyLook shownLook;
    qreal size;
    bool reduceMotion;
    qreal pressed; // 0 up, 1 down on the lip
    QVariantAnimation press;
    QVariantAnimation breathing;
};

// The row of live keys for one shortcut.
class LiveShortcutKeys final : public QWidget {
    Q_OBJECT
public:
    LiveShortcutKeys(const Shortcut& shortcut, const KeyboardLayout& layout, qreal size, bool reduceMotion,
                     QWidget* parent = nullptr);

    void show(quint64 held, bool done, bool firing);
    const QList<LiveKey*>& keys() const { return caps; }

private:
    Shortcut shortcut;
    QString keyName;
    QList<LiveKey*> caps;
};

} // namespace quorvel
