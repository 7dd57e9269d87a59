#include "review/video/video_review.h"

#include "model/localized_text.h"
#include "panels/controls/styled_button.h"
#include "panels/paint.h"
#include "panels/panel/tip_center.h"
#include "panels/typeface.h"
#include "review/video/video_review_model.h"
#include "sendlist/list_symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace quorvel {

namespace {

constexpr QRgb pictureBackdrop = qRgb(43, 35, 27);
constexpr QRgb displayFill = qRgb(58, 47, 158);
constexpr int leastPictureHeight = 160;
constexpr int movieHeight = 340;

// The movie's frame, letterboxed on a dark ground; a click plays or pauses.
class Surface final : public QWidget {
public:
    explicit Surface(VideoReviewModel& model)
        : model(&model)
    {
        setMinimumHeight(leastPictureHeight);
        setMaximumHeight(movieHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setCursor(Qt::PointingHandCursor);
        connect(&model, &VideoReviewModel::frameChanged, this, qOverload<>(&QWidget::update));
    }

    QSize sizeHint() const override { return {0, movieHeight}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        painter.setClipPath(shape);
        painter.fillRect(rect(), QColor::fromRgb(pictureBackdrop));
        if (!model)
            return;
        const QImage frame = model->frame();
        if (!frame.isNull()) {
            const QSizeF fitted = QSizeF(frame.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
            const QPointF origin((width() - fitted.width()) / 2, (height() - fitted.height()) / 2);
            painter.drawImage(QRectF(origin, fitted), frame);
        } else if (const QString problem = model->error(); !problem.isEmpty()) {
            painter.setPen(Paint::litInk.value());
            painter.setFont(systemFont(13));
            painter.drawText(QRectF(rect()).adjusted(16, 16, -16, -16), Qt::AlignCenter | Qt::TextWordWrap, problem);
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && model)
            model->togglePlay();
    }

private:
    QPointer<VideoReviewModel> model;
};

// A slim track that fills with the highlight colour up to a round knob.
class Scrubber final : public QSlider {
public:
    explicit Scrubber(ColorScheme scheme)
        : QSlider(Qt::Horizontal)
        , scheme(scheme)
    {
        setFixedHeight(18);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal knob = 6;
        const QRectF track(knob, height() / 2.0 - 2, width() - 2 * knob, 4);
        const qreal share = maximum() > minimum() ? qreal(value() - minimum()) / (maximum() - minimum()) : 0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(Paint::line.in(scheme));
        painter.drawRoundedRect(track, 2, 2);
        painter.setBrush(Paint::lit.value());
        painter.drawRoundedRect(QRectF(track.topLeft(), QSizeF(track.width() * share, track.height())), 2, 2);
        painter.drawEllipse(QPointF(track.left() + track.width() * share, track.center().y()), knob, knob);
    }

private:
    ColorScheme scheme;
};

class PlayLabel final : public QWidget {
public:
    explicit PlayLabel(ColorScheme scheme)
        : scheme(scheme)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setPlaying(bool playing)
    {
        this->playing = playing;
        update();
    }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(systemFont(13));
        return {14 + 6 + metrics.horizontalAdvance(title()), metrics.height()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor ink = Paint::ink.in(scheme);
        drawListSymbol(painter, playing ? u"pause.fill" : u"play.fill", QRectF(0, 0, 14, height()), 11, ink);
        painter.setFont(systemFont(13));
        painter.setPen(ink);
        painter.drawText(QRectF(20, 0, width() - 20, height()), Qt::AlignLeft | Qt::AlignVCenter, title());
    }

private:
    QString title() const { return localizedText(playing ? QStringLiteral("Pause") : QStringLiteral("Play")); }

    ColorScheme scheme;
    bool playing = false;
};

} // namespace

VideoReview::VideoReview(VideoReviewModel& model, TipCenter& tips, ColorScheme scheme, QWidget* parent)
    : QWidget(parent)
    , model(&model)
    , scheme(scheme)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    surface = new Surface(model);
    column->addWidget(surface, 1);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(10);
    auto* label = new PlayLabel(scheme);
    auto* button = new StyledButton(QuietButton{false, 72, 0}, label);
    tip(button, QStringLiteral("Play or pause. Space does the same."), tips);
    connect(button, &QAbstractButton::clicked, &model, &VideoReviewModel::togglePlay);
    play = button;
    controls->addWidget(button);

    slider = new Scrubber(scheme);
    connect(slider, &QSlider::sliderPressed, &model, [this] { this->model->setScrubbing(true); });
    connect(slider, &QSlider::sliderReleased, &model, [this] { this->model->setScrubbing(false); });
    connect(slider, &QSlider::valueChanged, &model,
            [this](int milliseconds) { this->model->scrub(milliseconds / 1000.0); });
    controls->addWidget(slider, 1);

    time = new QLabel;
    time->setTextFormat(Qt::PlainText);
    QFont display(vt323Family());
    display.setPointSizeF(17);
    time->setFont(display);
    time->setFixedHeight(28);
    time->setContentsMargins(9, 0, 9, 0);
    time->setAutoFillBackground(false);
    time->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 6px; }")
                            .arg(Paint::litInk.value().name(), QColor::fromRgb(displayFill).name()));
    controls->addWidget(time);
    column->addLayout(controls);

    for (QWidget* child : findChildren<QWidget*>())
        child->setFocusPolicy(Qt::NoFocus);
    connect(&model, &VideoReviewModel::changed, this, [this, label] {
        label->setPlaying(this->model && this->model->playing());
        follow();
    });
    label->setPlaying(model.playing());
    follow();
}

QString VideoReview::timeShown() const
{
    return time->text();
}

void VideoReview::follow()
{
    if (!model)
        return;
    const QSignalBlocker quiet(slider);
    slider->setRange(0, int(std::lround(model->scrubberMaximum() * 1000)));
    slider->setValue(int(std::lround(model->position() * 1000)));
    time->setText(model->timeText());
    play->updateGeometry();
}

} // namespace quorvel
