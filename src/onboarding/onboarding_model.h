#pragma once

#include "onboarding/onboarding_step.h"

#include <QList>
#include <QObject>
#include <QVariantMap>

#include <functional>

namespace quorvel {

class Defaults;
class Permissions;
class Preferences;

// The hooks of the practice step in other parts: the process-wide practising flag, the
// send flow's practice handler and the hotkey centre's observer of presses.
struct PracticeHooks {
    std::function<void(bool on)> setPractising;
    std::function<void()> clearPracticeHandler;
    std::function<void()> clearListener;

    void clearAll() const;
};

// Records one usage note.
using UsageTracker = std::function<void(const QString& event, const QVariantMap& properties)>;

// The state of one run of the setup: the step shown and what the steps share. Every move
// to another step is saved, so the setup resumes there after a restart, and noted.
class OnboardingModel : public QObject {
    Q_OBJECT
public:
    struct Services {
        Defaults& defaults;
        Preferences& preferences;
        const Permissions& permissions;
        UsageTracker track;
        PracticeHooks practice;
    };

    // Starts at the saved step without saving or noting anything.
    explicit OnboardingModel(Services services, QObject* parent = nullptr);

    OnboardingStep step() const { return current; }
    // Saves the step, applies the practice mode and notes the move.
    void setStep(OnboardingStep step);

    // The steps the progress row shows and Next and Back walk through, computed anew on
    // every call: a permission granted meanwhile takes the permissions step out.
    QList<OnboardingStep> visibleSteps() const;
    void next();
    void back();

    // Whether the look step shows its custom fields; starts open when the look was changed.
    bool customizingLook() const { return customizing; }
    void setCustomizingLook(bool on);
    // The setup came back on the permissions step, usually after the desktop restarted
    // the application for a permission.
    bool reopened() const { return wasReopened; }

Q_SIGNALS:
    void stepChanged(quorvel::OnboardingStep step);
    void customizingLookChanged(bool on);

private:
    bool anyNeededPermissionMissing() const;
    void applyPracticeMode() const;

    Services services;
    OnboardingStep current;
    bool wasReopened;
    bool customizing;
};

} // namespace quorvel
