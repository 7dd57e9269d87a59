#pragma once

#include "platform/color_scheme.h"
#include "platform/scheduler.h"

#include <QObject>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace quorvel {

class Screens;

// Owns the application's one tooltip: a tip asked for comes up beside the pointer after a
// short rest, and asking for another takes the first one away, so at most one tip is ever
// on screen. The tip floats over every application, never takes the focus or a click, and
// is left out of screen captures.
class TipCenter final : public QObject {
    Q_OBJECT
public:
    static constexpr Scheduler::Duration delay = std::chrono::milliseconds(600);

    // `colorScheme` answers the scheme a tip is drawn in when it comes up.
    TipCenter(Scheduler& scheduler, Screens& screens, std::function<ColorScheme()> colorScheme);
    ~TipCenter() override;

    // Asks for the tip `text` (English, the translation key) of the control `id`.
    void show(const QString& text, const QUuid& id);
    // Without an id, hides whatever tip is pending or shown; with one, only that control's.
    void hide(std::optional<QUuid> id = std::nullopt);

    // The tip on screen, if any.
    QWidget* panel() const { return shown.get(); }
    std::optional<QUuid> owner() const { return currentOwner; }

private:
    void present(const QString& text);

    Scheduler& scheduler;
    Screens& screens;
    std::function<ColorScheme()> colorScheme;
    ScopedTimer pending;
    std::unique_ptr<QWidget> shown;
    std::optional<QUuid> currentOwner;
};

// Gives `control` a tooltip: resting the pointer on it asks `center` for the tip; leaving
// it, clicking it (the click still reaches it) or its disappearing takes the tip away.
// Assistive technologies read the tip as the control's description.
void tip(QWidget* control, const QString& text, TipCenter& center);

} // namespace quorvel
