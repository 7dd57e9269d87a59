#pragma once

#include "platform/color_scheme.h"

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QSlider;

namespace quorvel {

class TipCenter;
class VideoReviewModel;

// A small player with no controls of the toolkit's: the picture (a click plays or
// pauses), a play and pause button, a scrubber and the time. It draws the model's frames
// itself and forwards every input to the model.
class VideoReview final : public QWidget {
    Q_OBJECT
public:
    VideoReview(VideoReviewModel& model, TipCenter& tips, ColorScheme scheme, QWidget* parent = nullptr);

    QAbstractButton* playButton() const { return play; }
    QSlider* scrubber() const { return slider; }
    QWidget* picture() const { return surface; }
    QString timeShown() const;

private:
    void follow();

    QPointer<VideoReviewModel> model;
    ColorScheme scheme;
    QWidget* surface = nullptr;
    QAbstractButton* play = nullptr;
    QSlider* slider = nullptr;
    QLabel* time = nullptr;
};

} // namespace quorvel
