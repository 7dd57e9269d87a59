#pragma once

#include "platform/color_scheme.h"
#include "review/listening/listening_model.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace quorvel {

class MicLevel;
class VoiceWaveform;

// The card with the words heard so far, or the hint in a dimmer colour before the first
// word. 360 points wide; as tall as its wrapped text.
class ListeningCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 360;

    ListeningCard(const ListeningModel& model, ColorScheme scheme, QWidget* parent = nullptr);

    QString shownText() const;
    bool showsHint() const { return model.heard().isEmpty(); }
    QColor textColor() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ListeningModel& model;
    ColorScheme scheme;
};

// The panel shown while the application listens: the card, and under it a dark bar with
// the close button, the microphone's level, the title and, for dictation, a finish button.
// It decides nothing: its buttons only run the actions it was given.
class ListeningView final : public QWidget {
    Q_OBJECT
public:
    struct Fields {
        ListeningModel* model = nullptr;
        QString title; // English; shown translated
        std::optional<QString> doneTitle; // English; no finish button without it
        std::function<void()> onDone;
        std::function<void()> onCancel;
    };

    ListeningView(Fields fields, MicLevel& level, ColorScheme scheme, QWidget* parent = nullptr);

    ListeningCard* card() const { return textCard; }
    VoiceWaveform* waveform() const { return meter; }
    QAbstractButton* closeButton() const { return close; }
    // None without a done title.
    QAbstractButton* doneButton() const { return done; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Fields fields;
    ListeningCard* textCard;
    QAbstractButton* close;
    VoiceWaveform* meter;
    QAbstractButton* done = nullptr;
};

} // namespace quorvel
