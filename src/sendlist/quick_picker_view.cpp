#include "sendlist/quick_picker_view.h"

#include "delivery/save_folder.h"
#include "model/localized_text.h"
#include "panels/agent_icon.h"
#include "panels/controls/close_button.h"
#include "panels/controls/hover_button.h"
#include "panels/controls/key_hints.h"
#include "panels/controls/keycap.h"
#include "panels/controls/rounded_thumbnail.h"
#include "panels/controls/styled_button.h"
#include "panels/paint.h"
#include "panels/panel/panel_chrome.h"
#include "panels/panel/tip_center.h"
#include "panels/plain_label.h"
#include "panels/typeface.h"
#include "sendlist/picker_model.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace quorvel {

namespace {

constexpr QSize thumbnailSize(44, 32);

// A row that lights up while it is the model's highlighted one and takes the highlight
// when the pointer comes over it.
class RowButton final : public HoverButton {
public:
    RowButton(std::shared_ptr<PickerModel> model, int index, ColorScheme scheme)
        : model(std::move(model))
        , index(index)
        , scheme(scheme)
    {
        connect(this->model.get(), &PickerModel::indexChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void hoverChanged() override
    {
        if (isHovered())
            model->setIndex(index);
    }
    void paintEvent(QPaintEvent*) override
    {
        if (model->index() != index)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(path, Paint::highlight.in(scheme));
    }

private:
    std::shared_ptr<PickerModel> model;
    int index;
    ColorScheme scheme;
};

// A destination's name on one line, ending in "…" when the row has less room than it asks
// for: a chat tab's title may be long, and the row's key must still show whole.
class NameText final : public QWidget {
public:
    NameText(QString text, const QFont& font, QColor colour)
        : text(std::move(text))
        , colour(colour)
    {
        setFont(font);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        return {int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text))) + 1, fontMetrics().height()};
    }
    QSize minimumSizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(QStringLiteral("…")), fontMetrics().height()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(colour);
        painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(text, Qt::ElideRight, width()));
    }

private:
    QString text;
    QColor colour;
};

class FolderGlyph final : public QWidget {
public:
    explicit FolderGlyph(QColor colour)
        : colour(colour)
    {
        setFixedSize(22, 22);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colour, 1.4));
        QPainterPath path;
        path.moveTo(3, 7);
        path.lineTo(9, 7);
        path.lineTo(11, 9);
        path.lineTo(19, 9);
        path.lineTo(19, 17);
        path.lineTo(3, 17);
        path.closeSubpath();
        painter.drawPath(path);
    }

private:
    QColor colour;
};

} // namespace

QuickPickerView::QuickPickerView(Fields fields, Services services, QWidget* parent)
    : QWidget(parent)
    , data(std::move(fields))
    , services(std::move(services))
{
    const ColorScheme scheme = this->services.scheme;
    auto* content = new QWidget;
    content->setFixedWidth(contentWidth);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(14, 14, 14, 14);
    headerRow->setSpacing(10);
    if (data.thumbnail && !data.thumbnail->isNull())
        headerRow->addWidget(new RoundedThumbnail(*data.thumbnail, thumbnailSize));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    const QString kind = Translations::lookup(data.payload.kindName()).toLower();
    texts->addWidget(plainLabel(localizedFormat(QStringLiteral("Send %@ to"), {kind}), serifFont(17),
                                Paint::ink.in(scheme), LabelClicks::passThrough));
    QLabel* detail =
        plainLabel(this->services.detail, systemFont(12), Paint::mutedInk.in(scheme), LabelClicks::passThrough);
    detail->setMaximumWidth(contentWidth - 120);
    detail->setText(
        detail->fontMetrics().elidedText(this->services.detail.simplified(), Qt::ElideRight, detail->maximumWidth()));
    texts->addWidget(detail);
    headerRow->addLayout(texts, 1);
    headerRow->addWidget(new CloseButton(QStringLiteral("Close. Nothing is sent. Esc does the same."), data.onCancel,
                                         this->services.tips));
    column->addWidget(header);
    column->addWidget(hairline(scheme));

    rowArea = new QWidget;
    new QVBoxLayout(rowArea);
    column->addWidget(rowArea);
    rebuildRows();
    connect(data.model.get(), &PickerModel::agentsChanged, this, &QuickPickerView::rebuildRows);
    if (data.folder)
        connect(data.folder, &SaveFolder::currentChanged, this, &QuickPickerView::rebuildRows);

    column->addWidget(hairline(scheme));
    auto* footer = new QWidget;
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(14, 10, 14, 10);
    auto* copy = new StyledButton(QuietButton{}, Translations::lookup(QStringLiteral("Copy instead")));
    tip(copy, QStringLiteral("Put it on the clipboard instead. Nothing is pasted."), this->services.tips);
    connect(copy, &QAbstractButton::clicked, this, [this] { data.onCopy(); });
    footerRow->addWidget(copy);
    footerRow->addStretch(1);
    footerRow->addWidget(new CancelKey(QStringLiteral("Cancel"), data.onCancel));
    column->addWidget(footer);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new PanelChrome(content));
    keepKeysForHost();
}

void QuickPickerView::keepKeysForHost()
{
    // The host reads every key from the panel; no control may take the focus from it.
    for (QWidget* child : findChildren<QWidget*>())
        child->setFocusPolicy(Qt::NoFocus);
}

void QuickPickerView::rebuildRows()
{
    const ColorScheme scheme = services.scheme;
    auto* layout = static_cast<QVBoxLayout*>(rowArea->layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    buttons.clear();
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(2);
    shownRows = pickerRows(*data.model, bool(data.onSave), services.isRunning);
    if (data.model->targetCount() == 0) {
        QLabel* none = plainLabel(Translations::lookup(QStringLiteral("No agent apps found.")), systemFont(13),
                                  Paint::mutedInk.in(scheme), LabelClicks::passThrough);
        none->setContentsMargins(12, 12, 12, 12);
        layout->addWidget(none);
    }
    for (const PickerRow& row : shownRows) {
        if (row.isFolder())
            layout->addWidget(hairline(scheme));
        if (row.startsOthers) {
            QLabel* heading =
                plainLabel(Translations::lookup(QStringLiteral("Other open apps")), systemFont(11, QFont::DemiBold),
                           Paint::mutedInk.in(scheme), LabelClicks::passThrough);
            heading->setContentsMargins(10, row.headingTop, 10, 2);
            layout->addWidget(heading);
        }
        layout->addWidget(makeRow(row));
    }
    keepKeysForHost();
    updateGeometry();
}

QWidget* QuickPickerView::makeRow(const PickerRow& row)
{
    const ColorScheme scheme = services.scheme;
    auto* button = new RowButton(data.model, row.index, scheme);
    auto* line = new QHBoxLayout(button);
    line->setContentsMargins(10, 6, 10, 6);
    line->setSpacing(10);
    if (row.isFolder()) {
        line->addWidget(new FolderGlyph(Paint::mutedInk.in(scheme)));
        line->addWidget(
            plainLabel(folderText(), systemFont(13, QFont::Medium), Paint::ink.in(scheme), LabelClicks::passThrough));
        line->addStretch(1);
        line->addWidget(new Keycap(KeycapFace{QStringLiteral("S"), false, 11}));
        tip(button, QStringLiteral("Keep it as a file in the folder you chose in Settings. Nothing is pasted."),
            services.tips);
        connect(button, &QAbstractButton::clicked, this, [this] { data.onSave(); });
    } else {
        const QImage icon = services.icon ? services.icon(*row.target) : QImage();
        if (!icon.isNull())
            line->addWidget(new AgentIcon(icon, 22));
        line->addWidget(new NameText(row.target->name, systemFont(13, QFont::Medium), Paint::ink.in(scheme)));
        for (const QString& badge : row.badges)
            line->addWidget(plainLabel(Translations::lookup(badge), systemFont(11), Paint::mutedInk.in(scheme),
                                       LabelClicks::passThrough));
        line->addStretch(1);
        if (row.number)
            line->addWidget(new Keycap(KeycapFace{QString::number(*row.number), false, 11}));
        button->setAccessibleName(row.target->name);
        connect(button, &QAbstractButton::clicked, this, [this, target = *row.target] { data.onPick(target); });
    }
    for (QWidget* child : button->findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    buttons << button;
    return button;
}

QAbstractButton* QuickPickerView::rowButton(int index) const
{
    for (int i = 0; i < shownRows.size(); ++i)
        if (shownRows[i].index == index)
            return buttons.value(i);
    return nullptr;
}

QString QuickPickerView::folderText() const
{
    if (const auto folder = data.folder ? data.folder->current() : std::nullopt)
        return localizedFormat(QStringLiteral("Save in %@"), {QFileInfo(folder->toLocalFile()).fileName()});
    return Translations::lookup(QStringLiteral("Save in a folder…"));
}

} // namespace quorvel
