#pragma once

#include "model/payloads/payload.h"
#include "platform/color_scheme.h"
#include "sendlist/picker_rows.h"

#include <QAbstractButton>
#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class PickerModel;
class SaveFolder;
class TipCenter;

// The panel content that asks where one capture goes: a header naming it, the rows of
// agents and other applications, maybe the folder row, and "Copy instead" and "Cancel".
// It only draws and reports: its host handles the keys.
class QuickPickerView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int contentWidth = 340;

    struct Fields {
        std::shared_ptr<PickerModel> model;
        Payload payload;
        std::optional<QImage> thumbnail;
        std::function<void(const AgentTarget&)> onPick;
        std::function<void()> onCopy;
        std::function<void()> onSave; // unset: no folder row
        SaveFolder* folder = nullptr; // none: no folder is chosen
        std::function<void()> onCancel;
    };

    struct Services {
        TipCenter& tips;
        ColorScheme scheme;
        QString detail; // the line under the title
        std::function<bool(const AgentTarget&)> isRunning;
        std::function<QImage(const AgentTarget&)> icon; // a null image for none
    };

    QuickPickerView(Fields fields, Services services, QWidget* parent = nullptr);

    const std::shared_ptr<PickerModel>& model() const { return data.model; }
    const QList<PickerRow>& rows() const { return shownRows; }
    // The button of the row with this index; none when there is no such row.
    QAbstractButton* rowButton(int index) const;
    QString folderText() const;

private:
    void rebuildRows();
    void keepKeysForHost();
    QWidget* makeRow(const PickerRow& row);

    Fields data;
    Services services;
    QList<PickerRow> shownRows;
    QWidget* rowArea = nullptr;
    QList<QAbstractButton*> buttons;
};

} // namespace quorvel
