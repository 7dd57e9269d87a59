#include "sendlist/action_palette_view.h"

#include "model/agents/agent_target.h"
#include "model/localized_text.h"
#include "model/shortcut.h"
#include "panels/accessibility.h"
#include "panels/agent_icon.h"
#include "panels/controls/button_style.h"
#include "panels/controls/close_button.h"
#include "panels/controls/hover_button.h"
#include "panels/controls/key_hints.h"
#include "panels/controls/keycap.h"
#include "panels/controls/quiet_scroll_bar.h"
#include "panels/paint.h"
#include "panels/panel/tip_center.h"
#include "panels/typeface.h"
#include "platform/key_codes.h"
#include "sendlist/list_symbols.h"
#include "sendlist/palette_layout.h"
#include "sendlist/palette_model.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quorvel {

KeycapFace destinationKeycap()
{
    return KeycapFace{*Shortcut::specialKeyName(listKeys::tabKey), false, 10};
}

namespace {

constexpr qreal symbolWidth = 18;
constexpr qreal rowPadding = 10;
constexpr qreal rowSpacing = 10;
constexpr qreal leastGap = 8;
constexpr int sectionInset = 6;

QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(QSize(32, 32)).toImage();
}

QLabel* plainLabel(const QString& text, const QFont& font, const PaintColor& colour, ColorScheme scheme)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour.in(scheme));
    label->setPalette(palette);
    return label;
}

// A 1-point line across the card.
class Line final : public QWidget {
public:
    explicit Line(ColorScheme scheme)
        : colour(Paint::line.in(scheme))
    {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour); }

private:
    QColor colour;
};

QLabel* sectionHeader(const QString& english, ColorScheme scheme)
{
    QLabel* header = plainLabel(localizedText(english), systemFont(11, QFont::Medium), Paint::mutedInk, scheme);
    header->setContentsMargins(8, 6, 8, 1);
    return header;
}

class SymbolView final : public QWidget {
public:
    SymbolView(QString name, QColor colour)
        : name(std::move(name))
        , colour(colour)
    {
        setFixedSize(int(symbolWidth), int(symbolWidth));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawListSymbol(painter, name, QRectF(rect()), 14, colour);
    }

private:
    QString name;
    QColor colour;
};

// One row, an action or a workflow: drawn as a whole so that the selection, which moves
// with every arrow key, costs one repaint and never a new layout.
class RowView final : public QWidget {
public:
    struct Content {
        int row = 0;
        QString symbol;
        QString title;
        bool cutsTitle = false; // workflow titles are cut; action titles never are
        std::optional<QString> detail;
        QImage appIcon;
        QString key;
        std::optional<QStringList> moreKeys; // the more-options button's chord, when the row has one
    };

    RowView(PaletteModel& model, Content content, ColorScheme scheme, std::function<void(bool more)> run)
        : model(model)
        , content(std::move(content))
        , scheme(scheme)
        , run(std::move(run))
    {
        setAccessibleName(this->content.title);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); // a scrolling list never squeezes rows
    }

    QSize sizeHint() const override
    {
        const qreal line = QFontMetricsF(titleFont()).height();
        const qreal cap = keycap(false).naturalSize().height();
        return QSize(int(PaletteLayout::cardWidth - 2 * sectionInset),
                     int(std::ceil(12 + std::max({line, cap, symbolWidth}))));
    }

protected:
    void enterEvent(QEnterEvent*) override { model.setIndex(content.row); }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
            return;
        const bool more = selected() && content.moreKeys && moreRect().contains(event->position());
        run(more);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool lit = selected();
        if (lit) {
            QPainterPath shape;
            shape.addRoundedRect(QRectF(rect()), 8, 8);
            painter.fillPath(shape, Paint::highlight.in(scheme));
        }
        const qreal height = this->height();
        drawListSymbol(painter, content.symbol, QRectF(rowPadding, 0, symbolWidth, height), 14,
                       Paint::mutedInk.in(scheme));

        // From the right: the key, the app icon or the more-options button, then the gap.
        const KeycapFace cap = keycap(lit);
        const QSizeF capSize = cap.naturalSize();
        qreal right = width() - rowPadding - capSize.width();
        cap.draw(painter, QPointF(right, (height - capSize.height()) / 2), scheme);
        if (!content.appIcon.isNull()) {
            right -= rowSpacing + 16;
            AgentIcon::draw(painter, content.appIcon, QRectF(right, (height - 16) / 2, 16, 16));
        }
        // The detail may run under the more-options button while that is not shown.
        const qreal detailRight = right - leastGap;
        if (content.moreKeys) {
            const QRectF more = moreRect();
            right = more.left() - rowSpacing;
            if (lit) // elsewhere it keeps its place unseen, so rows do not shift
                drawMore(painter, more);
        }
        right -= leastGap;

        qreal x = rowPadding + symbolWidth + rowSpacing;
        const QFontMetricsF titleMetrics(titleFont());
        QString title = content.title;
        if (content.cutsTitle)
            title = titleMetrics.elidedText(title, Qt::ElideRight, qMax(0.0, right - x));
        painter.setFont(titleFont());
        painter.setPen(Paint::ink.in(scheme));
        const qreal titleWidth = titleMetrics.horizontalAdvance(title);
        painter.drawText(QRectF(x, 0, titleWidth + 1, height), Qt::AlignVCenter | Qt::AlignLeft, title);
        x += titleWidth + rowSpacing;
        const qreal detailEnd = lit ? right : detailRight;
        if (content.detail && detailEnd - x > 0) {
            const QFont font = systemFont(12);
            const QString oneLine = QString(*content.detail).replace(QLatin1Char('\n'), QLatin1Char(' '));
            const QString cut = QFontMetricsF(font).elidedText(oneLine, Qt::ElideRight, detailEnd - x);
            painter.setFont(font);
            painter.setPen(Paint::mutedInk.in(scheme));
            painter.drawText(QRectF(x, 0, detailEnd - x, height), Qt::AlignVCenter | Qt::AlignLeft, cut);
        }
    }

private:
    static QFont titleFont() { return systemFont(13, QFont::Medium); }
    static QFont moreFont() { return systemFont(12, QFont::Medium); }
    static QString moreText() { return localizedText(QStringLiteral("more options")); }

    bool selected() const { return model.index() == content.row; }

    KeycapFace keycap(bool lit) const { return KeycapFace{content.key, lit, 11}; }
    KeycapRow moreCap() const { return KeycapRow{content.moreKeys.value_or(QStringList()), false, 10}; }

    QRectF moreRect() const
    {
        const QSizeF cap = moreCap().naturalSize();
        const qreal textWidth = QFontMetricsF(moreFont()).horizontalAdvance(moreText());
        const qreal width = 6 + textWidth + 4 + cap.width() + 6;
        qreal right = this->width() - rowPadding - keycap(false).naturalSize().width() - rowSpacing;
        if (!content.appIcon.isNull())
            right -= 16 + rowSpacing;
        return QRectF(right - width, 0, width, height());
    }

    void drawMore(QPainter& painter, const QRectF& area) const
    {
        const QSizeF cap = moreCap().naturalSize();
        const qreal textWidth = QFontMetricsF(moreFont()).horizontalAdvance(moreText());
        painter.setFont(moreFont());
        painter.setPen(Paint::mutedInk.in(scheme));
        painter.drawText(QRectF(area.left() + 6, 0, textWidth + 1, area.height()), Qt::AlignVCenter | Qt::AlignLeft,
                         moreText());
        moreCap().draw(painter, QPointF(area.left() + 6 + textWidth + 4, (area.height() - cap.height()) / 2), scheme);
    }

    PaletteModel& model;
    Content content;
    ColorScheme scheme;
    std::function<void(bool more)> run;
};

// Where the send goes; a button that walks the stops when stops can be chosen.
class DestinationButton final : public HoverButton {
public:
    DestinationButton(PaletteModel& model, ColorScheme scheme)
        : model(model)
        , scheme(scheme)
    {
        follow();
        connect(&model, &PaletteModel::changed, this, &DestinationButton::follow);
        setAccessibleDescription(localizedText(QStringLiteral("Switches to the next agent for this send.")));
        setEnabled(model.canChooseTarget());
        connect(this, &QAbstractButton::clicked, this, [this] {
            this->model.setStopIndex(wrapIndex(this->model.stopIndex(), 1, int(this->model.stops().size())));
        });
    }

    QSize sizeHint() const override
    {
        const QSizeF label = labelSize();
        return QSize(int(std::ceil(label.width() + 2 * padding())), int(std::ceil(label.height() + 6)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (clickable() && isHovered()) {
            QPainterPath shape;
            shape.addRoundedRect(QRectF(rect()), 7, 7);
            painter.fillPath(shape, Paint::raised.in(scheme));
        }
        const QColor ink = Paint::mutedInk.in(scheme);
        painter.setFont(font12());
        painter.setPen(ink);
        const QFontMetricsF metrics(font12());
        const qreal middle = height() / 2.0;
        qreal x = padding();
        const auto text = [&](const QString& words) {
            const qreal width = metrics.horizontalAdvance(words);
            painter.drawText(QRectF(x, 0, width + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, words);
            x += width;
        };
        if (model.isChooseStop() && clickable()) {
            text(localizedText(QStringLiteral("I'll choose where")));
        } else {
            text(localizedText(QStringLiteral("to")));
            x += 4;
            const DestinationIcon icon = model.destinationIcon();
            if (icon.app) {
                AgentIcon::draw(painter, iconImage(*icon.app), QRectF(x, middle - 8, 16, 16));
                x += 16 + 4;
            } else if (!icon.symbol.isEmpty()) {
                drawListSymbol(painter, icon.symbol, QRectF(x, middle - 8, 16, 16), 13, ink);
                x += 16 + 4;
            }
            // A long window or chat title gives way to the key, which always shows whole.
            const qreal room = width() - padding() - keyRoom() - x;
            text(metrics.elidedText(model.destinationText(), Qt::ElideRight, qMax(0.0, room)));
        }
        if (clickable()) {
            const KeycapFace cap = destinationKeycap();
            cap.draw(painter, QPointF(x + 6, middle - cap.naturalSize().height() / 2), scheme);
        }
    }

private:
    // The stop changes under the button, which keeps its place and takes its new size.
    void follow()
    {
        setAccessibleName(model.isChooseStop()
                              ? localizedText(QStringLiteral("I'll choose where"))
                              : localizedFormat(QStringLiteral("Send to %@"), {model.destinationText()}));
        updateGeometry();
        update();
    }

    static QFont font12() { return systemFont(12, QFont::Medium); }
    bool clickable() const { return model.canChooseTarget(); }
    qreal keyRoom() const { return clickable() ? 6 + destinationKeycap().naturalSize().width() : 0; }
    qreal padding() const { return clickable() ? 6 : 0; }

    QSizeF labelSize() const
    {
        const QFontMetricsF metrics(font12());
        qreal width = 0;
        if (model.isChooseStop() && clickable()) {
            width = metrics.horizontalAdvance(localizedText(QStringLiteral("I'll choose where")));
        } else {
            width = metrics.horizontalAdvance(localizedText(QStringLiteral("to"))) + 4 +
                metrics.horizontalAdvance(model.destinationText());
            if (!model.destinationIcon().isNull())
                width += 16 + 4;
        }
        qreal height = qMax(metrics.height(), 16.0);
        if (clickable()) {
            const QSizeF cap = destinationKeycap().naturalSize();
            width += 6 + cap.width();
            height = qMax(height, cap.height());
        }
        return {width, height};
    }

    PaletteModel& model;
    ColorScheme scheme;
};

QVBoxLayout* sectionColumn(QWidget* section)
{
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(sectionInset, 0, sectionInset, sectionInset);
    column->setSpacing(1);
    return column;
}

} // namespace

ActionPaletteView::ActionPaletteView(std::shared_ptr<PaletteModel> model, Callbacks callbacks, const Services& services,
                                     QWidget* parent)
    : QWidget(parent)
    , shown(std::move(model))
    , callbacks(std::move(callbacks))
    , services(services)
{
    setAppearance(this, services.scheme);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(int(PaletteLayout::cardWidth));
    column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetFixedSize);
    rebuild();
    connect(shown.get(), &PaletteModel::changed, this, &ActionPaletteView::follow);
}

ActionPaletteView::~ActionPaletteView() = default;

QWidget* ActionPaletteView::rowWidget(int row, bool suggestedRow) const
{
    if (suggestedRow)
        return row == 0 ? suggestedWidget : nullptr;
    return row >= 0 && row < rowWidgets.size() ? rowWidgets.at(row) : nullptr;
}

void ActionPaletteView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(card, Paint::surface.in(services.scheme));
    QPainterPath inner;
    inner.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9.5, 9.5);
    painter.setPen(QPen(Paint::line.in(services.scheme), 1));
    painter.drawPath(inner);
}

QStringList ActionPaletteView::structureKey() const
{
    const PaletteModel& model = *shown;
    QStringList key;
    key << QString::number(model.suggested() ? int(*model.suggested()) : -1) << QString::number(model.suggestedIsLast())
        << QString::number(model.stackCount())
        << QString::number(PaletteLayout::showsStackBanner(model.stackCount(), model.isClipboardStop()));
    for (AppAction action : model.actions())
        key << rawValue(action) << model.detailText(action).value_or(QString());
    return key;
}

void ActionPaletteView::follow()
{
    if (structureKey() != builtFor) {
        rebuild();
        return;
    }
    update();
    for (QWidget* row : std::as_const(rowWidgets)) {
        if (row) // row 0 of a list with a suggestion stands in the suggested section
            row->update();
    }
    if (suggestedWidget)
        suggestedWidget->update();
    scrollToSelection();
}

void ActionPaletteView::rebuild()
{
    // The old rows go on a later turn: the change may come from a click on one of them.
    if (body) {
        column->removeWidget(body);
        body->hide();
        body->deleteLater();
    }
    rowWidgets.clear();
    suggestedWidget = nullptr;
    scrollArea = nullptr;
    builtFor = structureKey();

    body = new QWidget;
    body->setFixedWidth(int(PaletteLayout::cardWidth));
    auto* parts = new QVBoxLayout(body);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(0);
    parts->addWidget(makeHeader());
    parts->addWidget(new Line(services.scheme));
    if (shown->suggested()) {
        parts->addWidget(makeSuggested());
        parts->addWidget(new Line(services.scheme));
    }
    parts->addWidget(makeRows());
    parts->addWidget(makeFooter());
    column->addWidget(body);
    if (scrollArea)
        useQuietScrollBar(*scrollArea);
    scrollToSelection();
}

void ActionPaletteView::scrollToSelection()
{
    QWidget* row = rowWidget(shown->index());
    if (!row || !scrollArea)
        return;
    // The rows may not have their places yet when the list has just been made.
    scrollArea->widget()->layout()->activate();
    scrollArea->ensureWidgetVisible(row, 0, 0);
}

QWidget* ActionPaletteView::makeHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(6);
    QLabel* title = plainLabel(localizedText(QStringLiteral("Send")), serifFont(18), Paint::ink, services.scheme);
    row->addWidget(title);
    row->addStretch(1);
    row->addWidget(makeDestination());
    if (callbacks.onClose) {
        row->addSpacing(2);
        row->addWidget(new CloseButton(QStringLiteral("Close. Nothing is sent. Esc does the same."), callbacks.onClose,
                                       services.tips));
    }
    return header;
}

QWidget* ActionPaletteView::makeDestination()
{
    auto* button = new DestinationButton(*shown, services.scheme);
    if (shown->canChooseTarget())
        tip(button, QStringLiteral("Where this one goes. Tab picks the next agent, Shift+Tab the one before."),
            services.tips);
    return button;
}

QWidget* ActionPaletteView::makeSuggested()
{
    auto* section = new QWidget;
    QVBoxLayout* rows = sectionColumn(section);
    rows->addWidget(sectionHeader(shown->suggestedIsLast() ? QStringLiteral("Used last") : QStringLiteral("Suggested"),
                                  services.scheme));
    const AppAction action = *shown->suggested();
    auto* row = new RowView(*shown,
                            {0,
                             symbolName(action),
                             action == AppAction::file && shown->inFileManager()
                                 ? localizedText(QStringLiteral("Selected files"))
                                 : shortLabel(action),
                             false,
                             shown->detailText(action),
                             {},
                             letter(action),
                             action == AppAction::dictate || action == AppAction::voiceCommand
                                 ? std::nullopt
                                 : std::optional(QStringList{QStringLiteral("Shift"), letter(action)})},
                            services.scheme, [run = callbacks.onRun, action](bool more) { run(action, more); });
    suggestedWidget = row;
    rows->addWidget(row);
    return section;
}

QWidget* ActionPaletteView::makeRows()
{
    PaletteModel& model = *shown;
    const bool hasSuggestion = model.suggested().has_value();
    const int workflowCount = int(model.customs().size());
    rowWidgets = QList<QWidget*>(model.rowCount(), nullptr);

    auto* part = new QWidget;
    auto* parts = new QVBoxLayout(part);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(0);

    if (workflowCount > 0) {
        auto* section = new QWidget;
        QVBoxLayout* rows = sectionColumn(section);
        rows->addWidget(sectionHeader(QStringLiteral("Your workflows"), services.scheme));
        const CustomAction::AppNamer appName = [&targets = services.targets](const QString& bundleID) {
            return targets.appName(bundleID);
        };
        for (int index = 0; index < workflowCount; ++index) {
            const CustomAction& workflow = model.customs().at(index);
            QImage icon;
            if (workflow.place.kind() == CustomAction::Place::Kind::app) {
                if (const auto target = services.targets.forBundleID(workflow.place.bundleID()))
                    if (const auto appIcon = services.targets.icon(*target))
                        icon = iconImage(*appIcon);
            }
            const auto titles = PaletteLayout::workflowTitles(workflow, services.prompts, !icon.isNull(), appName);
            const int row = PaletteLayout::workflowRow(index, hasSuggestion);
            auto* view = new RowView(model,
                                     {row, symbolName(workflow.capture), titles.title, true, titles.subtitle, icon,
                                      QString::number(index + 1), std::nullopt},
                                     services.scheme, [run = callbacks.onRunCustom, workflow](bool) { run(workflow); });
            view->setAccessibleDescription(
                localizedText(QStringLiteral("Runs your workflow. Its number does the same.")));
            rowWidgets[row] = view;
            rows->addWidget(view);
        }
        parts->addWidget(section);
        parts->addWidget(new Line(services.scheme));
    }

    auto* section = new QWidget;
    QVBoxLayout* rows = sectionColumn(section);
    const QList<int> headers = PaletteLayout::headerPositions(model.actions());
    for (int position = 0; position < model.actions().size(); ++position) {
        const AppAction action = model.actions().at(position);
        if (headers.contains(position))
            rows->addWidget(sectionHeader(PaletteLayout::groupTitle(action), services.scheme));
        const int row = PaletteLayout::actionRow(position, hasSuggestion, workflowCount);
        const bool speaks = action == AppAction::dictate || action == AppAction::voiceCommand;
        auto* view = new RowView(
            model,
            {row,
             symbolName(action),
             action == AppAction::file && model.inFileManager() ? localizedText(QStringLiteral("Selected files"))
                                                                : shortLabel(action),
             false,
             model.detailText(action),
             {},
             letter(action),
             speaks ? std::nullopt : std::optional(QStringList{QStringLiteral("Shift"), letter(action)})},
            services.scheme, [run = callbacks.onRun, action](bool more) { run(action, more); });
        rowWidgets[row] = view;
        rows->addWidget(view);
    }
    parts->addWidget(section);

    const qreal estimate = PaletteLayout::estimatedRowsHeight(model.actions(), workflowCount);
    const qreal limit = PaletteLayout::rowsHeightLimit(services.visibleHeight);
    if (!PaletteLayout::rowsScroll(estimate, limit))
        return part;
    scrollArea = new QScrollArea;
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidgetResizable(true);
    scrollArea->setFixedHeight(int(limit));
    scrollArea->viewport()->setAutoFillBackground(false);
    part->setAutoFillBackground(false);
    scrollArea->setWidget(part);
    return scrollArea;
}

QWidget* ActionPaletteView::makeFooter()
{
    auto* footer = new QWidget;
    auto* parts = new QVBoxLayout(footer);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(0);
    parts->addWidget(new Line(services.scheme));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(14, 10, 14, 10);
    if (PaletteLayout::showsStackBanner(shown->stackCount(), shown->isClipboardStop())) {
        row->setSpacing(int(leastGap)); // so that the stretch keeps at least that much
        const QString waiting = localizedPlural(shown->stackCount(), QStringLiteral("1 thing waiting"),
                                                QStringLiteral("%d things waiting"));
        const QString more = localizedText(QStringLiteral("a letter adds one more"));
        const QString sendAll = localizedText(QStringLiteral("send all"));
        row->addWidget(new SymbolView(QStringLiteral("square.stack"), Paint::lit.value()));
        row->addWidget(plainLabel(waiting, systemFont(13, QFont::Medium), Paint::ink, services.scheme));
        row->addWidget(plainLabel(more, systemFont(12), Paint::mutedInk, services.scheme));
        row->addStretch(1);
        row->addWidget(plainLabel(sendAll, systemFont(12), Paint::mutedInk, services.scheme));
        row->addWidget(new Keycap(KeycapFace{*Shortcut::specialKeyName(listKeys::returnKey), true, 11}));
        presentAsOneAccessibilityElement(content, QStringList{waiting, more, sendAll}.join(QStringLiteral(", ")));
        content->setAccessibleDescription(localizedText(QStringLiteral("Enter sends everything waiting.")));
    } else {
        row->addWidget(new KeyHints({{QStringList{QStringLiteral("Shift")},
                                      QStringLiteral("+ letter: more options (your voice, a prompt, markup)")}}));
        row->addStretch(1);
    }
    parts->addWidget(content);
    return footer;
}

} // namespace quorvel
