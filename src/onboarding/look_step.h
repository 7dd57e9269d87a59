#pragma once

#include "onboarding/setup_context.h"

#include <QWidget>

class QVBoxLayout;

namespace quorvel {

class AppearanceFields;
class LookPreview;
class OptionRow;
class Split;
class SwitchRow;

// The fifth step: keep the recommended look in one click, which puts the look and
// behaviour settings back to their defaults, or customise it. Every change goes straight
// into the settings.
class LookStep final : public QWidget {
    Q_OBJECT
public:
    explicit LookStep(const SetupContext& context, QWidget* parent = nullptr);

    Split& frame() const { return *split; }
    OptionRow& defaultRow() const { return *defaultChoice; }
    OptionRow& customizeRow() const { return *customizeChoice; }
    // The custom fields, shown while customising; none otherwise.
    QWidget* customFields() const { return fields; }
    // The look cards among the custom fields; none while not customising.
    AppearanceFields* lookFields() const { return look; }
    LookPreview* preview() const { return lookPreview; }
    SwitchRow* previewSwitch() const { return previewRow; }
    SwitchRow* dockSwitch() const { return dockRow; }
    // The "Sound in recordings" row, there only while recordings are chosen.
    QWidget* soundRow() const { return sound; }

private:
    void showChoice();
    void showFields();
    QWidget* makeFields();
    QWidget* makeSoundRow();

    const SetupContext context;
    Preferences& preferences;
    Split* split;
    QVBoxLayout* column;
    OptionRow* defaultChoice;
    OptionRow* customizeChoice;
    QWidget* fields = nullptr;
    AppearanceFields* look = nullptr;
    LookPreview* lookPreview;
    QVBoxLayout* behaviorRows = nullptr;
    SwitchRow* previewRow = nullptr;
    SwitchRow* dockRow = nullptr;
    QWidget* sound = nullptr;
};

} // namespace quorvel
