#include "review/preview/preview_view.h"

#include "delivery/save_folder.h"
#include "model/localized_text.h"
#include "panels/controls/close_button.h"
#include "panels/controls/styled_button.h"
#include "panels/paint.h"
#include "panels/panel/tip_center.h"
#include "panels/plain_label.h"
#include "panels/typeface.h"
#include "review/video/video_review.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int pictureHeight = 220;

// The capture's picture, scaled to fit, rounded.
class FittedPicture final : public QWidget {
public:
    FittedPicture(QImage image, int maxWidth)
        : image(std::move(image))
    {
        const QSizeF fitted = QSizeF(this->image.size()).scaled(QSizeF(maxWidth, pictureHeight), Qt::KeepAspectRatio);
        setFixedSize(std::max(1, qRound(fitted.width())), std::max(1, qRound(fitted.height())));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 8, 8);
        painter.setClipPath(clip);
        painter.drawImage(QRectF(rect()), image);
    }

private:
    QImage image;
};

// A rounded field in the hover colour that the text and the notice sit on.
class Field final : public QWidget {
public:
    explicit Field(ColorScheme scheme)
        : scheme(scheme)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(shape, Paint::raised.in(scheme));
    }

private:
    ColorScheme scheme;
};

QString folderName(const QUrl& folder)
{
    const QFileInfo info(folder.toLocalFile());
    return info.fileName().isEmpty() ? info.filePath() : info.fileName();
}

} // namespace

PreviewView::PreviewView(Fields fields, Services services, QWidget* parent)
    : QWidget(parent)
    , data(std::move(fields))
    , services(std::move(services))
{
    const ColorScheme scheme = this->services.scheme;
    PreviewModel& model = data.model;
    setFixedWidth(model.videoURL() ? videoWidth : contentWidth);
    // The panel's keys (Return, Ctrl+Return, Esc) come here unless the text has them.
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->addWidget(
        plainLabel(localizedText(QStringLiteral("Before it goes")), Typeface::panelTitle(), Paint::ink.in(scheme)));
    header->addStretch(1);
    header->addWidget(new CloseButton(
        QStringLiteral("Close. Nothing is sent. Esc does the same."), [this] { data.onCancel(); },
        this->services.tips));
    column->addLayout(header);

    if (QWidget* media = mediaArea())
        column->addWidget(media, 1);

    auto* details = new QVBoxLayout;
    details->setSpacing(2);
    detail = plainLabel(QStringLiteral(" "), systemFont(12), Paint::mutedInk.in(scheme));
    detail->setWordWrap(true);
    detail->setMaximumHeight(2 * detail->fontMetrics().lineSpacing() + 2);
    details->addWidget(detail);
    if (const std::optional<QString> note = model.payload().acceptanceNote())
        details->addWidget(plainLabel(localizedText(*note), systemFont(12), Paint::mutedInk.in(scheme)));
    column->addLayout(details);

    auto* destinationRow = new QHBoxLayout;
    destinationRow->addWidget(
        plainLabel(localizedText(QStringLiteral("Send to")), systemFont(13), Paint::mutedInk.in(scheme)));
    destinationSlot = new QWidget;
    new QHBoxLayout(destinationSlot);
    destinationSlot->layout()->setContentsMargins(0, 0, 0, 0);
    destinationRow->addWidget(destinationSlot);
    destinationRow->addStretch(1);
    column->addLayout(destinationRow);

    buttonsSlot = new QWidget;
    new QHBoxLayout(buttonsSlot);
    buttonsSlot->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buttonsSlot);

    connect(&model, &PreviewModel::changed, this, &PreviewView::refresh);
    connect(&data.folder, &SaveFolder::currentChanged, this, [this] {
        delete dropdown;
        refresh();
    });
    refresh();
}

QWidget* PreviewView::mediaArea()
{
    const ColorScheme scheme = services.scheme;
    PreviewModel& model = data.model;
    if (std::holds_alternative<Payload::Text>(model.payload().value())) {
        auto* field = new Field(scheme);
        auto* inside = new QVBoxLayout(field);
        if (services.isPrivate && services.isPrivate(model.text())) {
            inside->setContentsMargins(12, 12, 12, 12);
            QLabel* notice = plainLabel(
                localizedText(QStringLiteral("Hidden, it looks private. It will still be pasted if you choose to.")),
                systemFont(14), Paint::mutedInk.in(scheme));
            notice->setWordWrap(true);
            inside->addWidget(notice);
            return field;
        }
        inside->setContentsMargins(10, 10, 10, 10);
        editor = new QPlainTextEdit(model.text());
        editor->setFont(systemFont(14));
        editor->setFrameShape(QFrame::NoFrame);
        editor->setFixedHeight(120);
        editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QPalette palette = editor->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        palette.setColor(QPalette::Text, Paint::ink.in(scheme));
        palette.setColor(QPalette::Highlight, Paint::lit.value());
        palette.setColor(QPalette::HighlightedText, Paint::litInk.value());
        editor->setPalette(palette);
        editor->viewport()->setAutoFillBackground(false);
        connect(editor, &QPlainTextEdit::textChanged, this, [this] { data.model.setText(editor->toPlainText()); });
        // Return makes a new line in the text; Ctrl+Return still pastes and sends.
        editor->installEventFilter(this);
        inside->addWidget(editor);
        return field;
    }
    if (VideoReviewModel* video = model.video()) {
        review = new VideoReview(*video, services.tips, scheme);
        return review;
    }
    picture = new QWidget;
    picture->setVisible(false);
    return picture;
}

QList<DropdownItem<std::optional<QString>>> PreviewView::targetEntries() const
{
    QList<DropdownItem<std::optional<QString>>> entries;
    for (const AgentTarget& choice : data.model.choices()) {
        const bool running = services.isRunning && services.isRunning(choice);
        DropdownRow row;
        row.title = previewTargetTitle(choice, running);
        if (services.smallIcon)
            row.icon = services.smallIcon(choice);
        entries.append({choice.id(), row});
    }
    if (data.onSave) {
        DropdownRow row;
        const std::optional<QUrl> folder = data.folder.current();
        row.title = folder ? localizedFormat(QStringLiteral("Save in %@"), {folderName(*folder)})
                           : localizedText(QStringLiteral("Save in a folder…"));
        row.symbol = QStringLiteral("folder");
        row.dividerBefore = !entries.isEmpty();
        entries.append({saveInFolderTargetID, row});
    }
    return entries;
}

PreviewButtons PreviewView::buttons() const
{
    return previewButtons(data.model, data.folder.current().has_value(), bool(data.onSave), bool(data.onMarkUp));
}

QAbstractButton* PreviewView::button(const QString& english) const
{
    return buttonsByTitle.value(english).data();
}

QString PreviewView::detailShown() const
{
    return detail->text();
}

void PreviewView::refresh()
{
    PreviewModel& model = data.model;
    detail->setText(model.detail().isEmpty() ? QStringLiteral(" ") : model.detail());
    if (picture) {
        const std::optional<QImage> thumbnail = model.thumbnail();
        if (thumbnail && !thumbnail->isNull() && picture->isHidden()) {
            auto* fitted = new FittedPicture(*thumbnail, width() > 0 ? width() : contentWidth);
            auto* holder = new QHBoxLayout(picture);
            holder->setContentsMargins(0, 0, 0, 0);
            holder->addWidget(fitted, 0, Qt::AlignLeft);
            picture->setFixedHeight(fitted->height());
            picture->setVisible(true);
        }
    }

    if (!dropdown) {
        Dropdown<std::optional<QString>>::Options options;
        options.label = localizedText(QStringLiteral("Send to"));
        options.placeholder = model.choices().isEmpty() ? localizedText(QStringLiteral("No agent apps found"))
                                                        : localizedText(QStringLiteral("Choose an app"));
        options.maxWidth = 300;
        options.width = 240;
        dropdown = new Dropdown<std::optional<QString>>(services.list, services.screens, targetEntries(),
                                                        model.targetID(), options);
        dropdown->setFocusPolicy(Qt::NoFocus);
        dropdown->setOnChoose([this](const std::optional<QString>& id) { data.model.chooseTarget(id, data.folder); });
        destinationSlot->layout()->addWidget(dropdown);
    } else if (dropdown->selection() != model.targetID()) {
        dropdown->setSelection(model.targetID());
    }

    const PreviewButtons wanted = buttons();
    if (wanted != shownButtons || buttonsByTitle.isEmpty()) {
        shownButtons = wanted;
        QLayout* row = buttonsSlot->layout();
        while (QLayoutItem* item = row->takeAt(0)) {
            if (QWidget* old = item->widget()) {
                old->hide();
                old->deleteLater();
            }
            delete item;
        }
        buttonsByTitle.clear();
        row->addWidget(buttonRow());
    }
}

QWidget* PreviewView::buttonRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto add = [&](const QString& english, ButtonStyle style, const QString& tipText, bool enabled,
                   std::function<void()> action) {
        auto* button = new StyledButton(style, localizedText(english));
        button->setFocusPolicy(Qt::NoFocus);
        button->setEnabled(enabled);
        if (!tipText.isEmpty())
            tip(button, tipText, services.tips);
        connect(button, &QAbstractButton::clicked, this, std::move(action));
        buttonsByTitle.insert(english, button);
        layout->addWidget(button);
    };
    const PreviewButtons shown = shownButtons;
    add(QStringLiteral("Cancel"), QuietButton{}, {}, true, [this] { data.onCancel(); });
    add(QStringLiteral("Copy"), QuietButton{}, QStringLiteral("Put it on the clipboard only. Nothing is pasted."), true,
        [this] { data.onCopy(data.model.outgoingPayload()); });
    if (shown.markUp)
        add(QStringLiteral("Mark up"), QuietButton{},
            QStringLiteral("Draw arrows, boxes or labels on it, or hide something private, before it goes."), true,
            [this] { data.onMarkUp(); });
    layout->addStretch(1);
    if (shown.pasteAndSend)
        add(QStringLiteral("Paste and send"), QuietButton{},
            QStringLiteral("Paste it and press Enter for you, so the message goes straight away. Ctrl+Return does the "
                           "same."),
            true, [this] { paste(true); });
    if (shown.save)
        add(QStringLiteral("Save"), ActionButton{},
            QStringLiteral("Keep it as a file in the folder you chose in Settings. Nothing is pasted."),
            shown.saveEnabled, [this] { save(); });
    if (shown.paste)
        add(QStringLiteral("Paste"), ActionButton{},
            QStringLiteral("Paste it into the agent's message box. It isn't sent: you add your question and press "
                           "Enter."),
            shown.pasteEnabled, [this] { paste(false); });
    return row;
}

void PreviewView::paste(bool send)
{
    const PreviewButtons shown = buttons();
    if (send ? !shown.pasteAndSend : !shown.pasteEnabled)
        return;
    data.onPaste(data.model.selectedChoice(), data.model.outgoingPayload(), send);
}

void PreviewView::save()
{
    if (!buttons().saveEnabled || !data.onSave)
        return;
    data.onSave(data.model.outgoingPayload());
}

bool PreviewView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (isReturn && key->modifiers().testFlag(Qt::ControlModifier)) {
            paste(true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PreviewView::keyPressEvent(QKeyEvent* event)
{
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && event->modifiers().testFlag(Qt::ControlModifier)) {
        paste(true);
    } else if (isReturn) {
        if (data.model.savesToFolder())
            save();
        else
            paste(false);
    } else if (event->key() == Qt::Key_Escape) {
        data.onCancel();
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace quorvel
