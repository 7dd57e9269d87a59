#pragma once

#include "onboarding/permission_cards.h"
#include "onboarding/setup_transition.h"

#include <QWidget>

namespace quorvel {

// The drawn picture of where a permission is given: the desktop's settings with Quorvel's
// switch for screen capture and accessibility, the desktop's question for the microphone.
// The switch (or the question's Allow) keeps turning on for two seconds and off for 1.2,
// unless it is `still` or motion is reduced: then it shows on. Clicks pass it by, and it is
// not read aloud: the card beside it says the same in words.
class SystemSettingsPicture final : public QWidget {
    Q_OBJECT
public:
    static constexpr auto offFor = std::chrono::milliseconds(1200);
    static constexpr auto onFor = std::chrono::milliseconds(2000);

    SystemSettingsPicture(PermissionCard card, bool still, Scheduler& scheduler, bool reduceMotion,
                          QWidget* parent = nullptr);

    PermissionCard card() const { return shownCard; }
    QString caption() const;
    QString instruction() const;
    // Whether the switch is turned on, and how far it is drawn on now (0 to about 1).
    bool isOn() const { return on; }
    qreal shownOn() const { return knob.at(motion.value()); }

private:
    void turn(bool nowOn);

    PermissionCard shownCard;
    Scheduler& scheduler;
    bool on = false;
    Blend knob;
    SetupTransition motion;
    ScopedTimer wait;
    QWidget* drawing;
};

} // namespace quorvel
