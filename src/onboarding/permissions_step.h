#pragma once

#include "model/settings/privacy_permissions.h"
#include "onboarding/permission_cards.h"
#include "onboarding/setup_context.h"
#include "onboarding/setup_transition.h"
#include "platform/scheduler.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace quorvel {

class ArtSwap;
class PermissionCardRow;
class Reveal;
class Split;

// The card's texts on this desktop.
QString cardTitle(PermissionCard card);
QString cardDetail(PermissionCard card);
// The part of the desktop's settings where the permission is switched on.
QString cardSettingsName(PermissionCard card);
// What to switch on or install while the permission is missing: for Accessibility, what
// keeps the accessibility bus away, when that is known.
QString cardRemedy(PermissionCard card, AccessibilityBusProblem busProblem = AccessibilityBusProblem::none);

// What the permissions step shows for one reading of the permissions.
struct PermissionsShown {
    struct Row {
        PermissionCard card;
        bool granted = false;
        bool current = false; // the first card missing
    };
    QList<Row> rows;
    std::optional<PermissionCard> firstMissing;
    bool nextEnabled = false;
    // The note after the setup reopened, once a needed permission is granted; empty otherwise.
    QString welcomeBackLine;
    bool restartHint = false;
    // What will not work, said once while Continue goes on without a permission that
    // nothing in the setup can grant; empty otherwise.
    QString withoutLine;
};

// `busProblem`: what keeps the accessibility bus away, when known. Accessibility missing
// for such a reason is the session's to mend, so it does not hold Continue back.
PermissionsShown permissionsShown(const FeatureSet& features, const Permissions& permissions, bool reopened,
                                  AccessibilityBusProblem busProblem = AccessibilityBusProblem::none);

// The second step: one card per permission the chosen features need, a picture of where it
// is switched on, and Continue once nothing needed is missing. It reads the permissions
// again every second, so that one switched on in the desktop's settings shows by itself;
// a new reading springs into place, unless motion is reduced.
class PermissionsStep final : public QWidget {
    Q_OBJECT
public:
    static constexpr auto recheck = std::chrono::seconds(1);

    explicit PermissionsStep(const SetupContext& context, QWidget* parent = nullptr);

    Split& frame() const { return *split; }
    const PermissionsShown& shown() const { return state; }
    // The Allow button of a card, there while it is missing.
    QAbstractButton* allowButton(PermissionCard card) const;
    PermissionCardRow* row(PermissionCard card) const;
    // The welcome-back note and the restart hint, which fade and fold as they come and go.
    const Reveal& welcomeBackNote() const { return *note; }
    const Reveal& restartHint() const { return *hint; }
    // What will not work while a permission that the setup cannot grant is missing.
    const Reveal& withoutNote() const { return *without; }
    // The picture in the art pane: a SystemSettingsPicture while a card is missing.
    QWidget* art() const;
    bool isAnimating() const { return transition.isRunning(); }

private:
    void tick();
    // Takes the latest reading; `animated` false for the one the step starts with.
    void showState(bool animated);
    void makeRows();
    QWidget* makeArt() const;
    void showAt(qreal progress);

    const SetupContext context;
    PermissionStates granted;
    PermissionsShown state;
    Split* split;
    QVBoxLayout* column;
    Reveal* note;
    QLabel* noteLine;
    QLabel* withoutText;
    Reveal* without;
    QList<PermissionCardRow*> rows;
    Reveal* hint;
    AccessibilityBusProblem busProblem = AccessibilityBusProblem::none;
    ArtSwap* artSwap;
    std::optional<PermissionCard> artCard; // the card pictured; none for the thanks
    SetupTransition transition;
    ScopedTimer timer;
};

} // namespace quorvel
