#pragma once

#include "model/agents/agent_target.h"
#include "model/payloads/payload.h"
#include "panels/dropdown/dropdown.h"
#include "platform/color_scheme.h"
#include "review/preview/preview_model.h"

#include <QAbstractButton>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;

namespace quorvel {

class DropdownList;
class SaveFolder;
class Screens;
class TipCenter;
class VideoReview;

// The panel content before a capture goes out: the heading, the capture (picture, movie,
// or editable text), a detail line, where it goes, and the buttons. It hands the user's
// decision to its closures and delivers nothing itself.
class PreviewView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int contentWidth = 480;
    static constexpr int videoWidth = 620;

    struct Fields {
        PreviewModel& model;
        std::function<void(const std::optional<AgentTarget>&, const Payload&, bool send)> onPaste;
        std::function<void(const Payload&)> onSave; // unset: saving is not offered
        std::function<void()> onMarkUp; // unset: Mark up is not offered
        std::function<void(const Payload&)> onCopy;
        std::function<void()> onCancel;
        SaveFolder& folder;
    };

    struct Services {
        DropdownList& list;
        Screens& screens;
        TipCenter& tips;
        ColorScheme scheme;
        std::function<bool(const AgentTarget&)> isRunning;
        std::function<QImage(const AgentTarget&)> smallIcon; // null for none
        std::function<bool(const QString&)> isPrivate; // concealed, or looks private
    };

    PreviewView(Fields fields, Services services, QWidget* parent = nullptr);

    // The destination list's entries.
    QList<DropdownItem<std::optional<QString>>> targetEntries() const;
    PreviewButtons buttons() const;

    Dropdown<std::optional<QString>>* destination() const { return dropdown; }
    QAbstractButton* button(const QString& english) const;
    QPlainTextEdit* textEditor() const { return editor; }
    VideoReview* videoReview() const { return review; }
    QString detailShown() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* mediaArea();
    QWidget* buttonRow();
    void refresh();
    void paste(bool send);
    void save();

    Fields data;
    Services services;
    QPointer<Dropdown<std::optional<QString>>> dropdown;
    QWidget* destinationSlot = nullptr;
    QWidget* buttonsSlot = nullptr;
    QLabel* detail = nullptr;
    QWidget* picture = nullptr;
    QPlainTextEdit* editor = nullptr;
    VideoReview* review = nullptr;
    QHash<QString, QPointer<QAbstractButton>> buttonsByTitle;
    PreviewButtons shownButtons;
};

} // namespace quorvel
