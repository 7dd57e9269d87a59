#pragma once

#include "onboarding/permission_cards.h"
#include "onboarding/setup_transition.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>

namespace quorvel {

class Reveal;

// One needed permission on its card: a check, the texts, and Allow while it is missing or
// "Allowed" once it is granted. The first card missing stands out with a darker, wider
// edge and the primary Allow. A new reading is shown part of the way as the step's
// transition runs: the check fills, the edge changes, and Allow and "Allowed" cross-fade.
class PermissionCardRow final : public QWidget {
    Q_OBJECT
public:
    PermissionCardRow(PermissionCard card, bool granted, bool current, std::function<void()> allow,
                      QWidget* parent = nullptr);

    PermissionCard card() const { return shownCard; }
    // Takes a new reading at the transition's present progress.
    void aim(bool granted, bool current, qreal progress);
    void showAt(qreal progress);

    // What to switch on or install, shown while the permission is missing.
    void setRemedy(const QString& text);
    QString remedyText() const;
    // The Allow button while the permission is missing; none once it is granted.
    QAbstractButton* allowButton() const;
    // How far the row shows as granted (the check, "Allowed") and as current (the edge).
    qreal shownGranted() const;
    qreal shownCurrent() const;
    qreal allowOpacity() const;
    qreal allowedOpacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeAllow();

    PermissionCard shownCard;
    bool granted;
    bool current;
    std::function<void()> allow;
    Blend grantedness;
    Blend emphasis;
    qreal progress = 1;
    QWidget* check;
    Reveal* remedy;
    Reveal* allowed;
    Reveal* allowSlot;
};

} // namespace quorvel
