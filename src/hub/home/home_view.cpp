#include "hub/home/home_view.h"

#include "hub/home/history_list_view.h"
#include "hub/home/thumbnail_cache.h"
#include "hub/hub_symbols.h"
#include "model/localized_text.h"
#include "panels/controls/quiet_scroll_bar.h"
#include "panels/controls/styled_button.h"
#include "panels/headline.h"
#include "panels/paint.h"
#include "panels/rounded.h"
#include "panels/typeface.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int columnWidth = 720;

QLabel* textLabel(const QString& text, const QFont& font, const PaintColor& color, ColorScheme scheme)
{
    auto* label = new QLabel(text);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color.in(scheme));
    label->setPalette(palette);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A rounded box behind its children: a fill, a border, or both.
class RoundedBox final : public QWidget {
public:
    RoundedBox(qreal radius, std::optional<PaintColor> fill, std::optional<PaintColor> border)
        : radius(radius)
        , fill(fill)
        , border(border)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (fill)
            fillRounded(painter, rect(), radius, fill->in(this));
        if (border)
            strokeInside(painter, rect(), radius, 1, border->in(this));
    }

private:
    qreal radius;
    std::optional<PaintColor> fill;
    std::optional<PaintColor> border;
};

// A capsule of small muted texts.
class CountsChip final : public QWidget {
public:
    explicit CountsChip(QStringList texts)
        : texts(std::move(texts))
    {
        setToolTip(localizedText(QStringLiteral("In the last 7 days")));
        setFont(systemFont(12, QFont::Medium));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        int width = 24 + 10 * int(texts.size() - 1);
        for (const QString& text : texts)
            width += metrics.horizontalAdvance(text);
        return {width, metrics.height() + 12};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        fillRounded(painter, rect(), height() / 2.0, Paint::raised.in(this));
        painter.setPen(Paint::mutedInk.in(this));
        const QFontMetrics metrics(font());
        int x = 12;
        for (const QString& text : texts) {
            painter.drawText(QRect(x, 0, metrics.horizontalAdvance(text), height()), Qt::AlignCenter, text);
            x += metrics.horizontalAdvance(text) + 10;
        }
    }

private:
    QStringList texts;
};

// The symbol of a warning, in amber.
class WarningSymbol final : public QWidget {
public:
    WarningSymbol() { setFixedSize(18, 18); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawHubSymbol(painter, u"exclamationmark.triangle.fill", rect(), 17, Paint::warning.value());
    }
};

// One of the six tiles: the action's symbol, its short label and how to start it.
class TileButton final : public QAbstractButton {
public:
    TileButton(AppAction action, QString hint)
        : action(action)
        , label(shortLabel(action))
        , hint(std::move(hint))
    {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(label);
        setAccessibleDescription(this->hint);
    }

    QSize sizeHint() const override
    {
        const int lines =
            QFontMetrics(systemFont(13, QFont::Medium)).height() + 2 + QFontMetrics(systemFont(12)).height();
        return {10 + 18 + 8 + 80 + 4 + 10, 10 + qMax(lines, 18) + 10};
    }
    QSize minimumSizeHint() const override { return {60, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isDown())
            fillRounded(painter, rect(), 8, Paint::highlight.in(this));
        else if (underMouse())
            fillRounded(painter, rect(), 8, Paint::raised.in(this));
        strokeInside(painter, rect(), 8, 1, Paint::line.in(this));
        const QRect inner = rect().adjusted(10, 10, -10, -10);
        drawHubSymbol(painter, symbolName(action), QRect(inner.left(), inner.top(), 18, inner.height()), 16,
                      Paint::mutedInk.in(this));
        const int left = inner.left() + 18 + 8;
        const int textWidth = qMax(0, inner.right() - 4 - left);
        const QFont titleFont = systemFont(13, QFont::Medium);
        const QFont hintFont = systemFont(12);
        const int titleHeight = QFontMetrics(titleFont).height();
        const int hintHeight = QFontMetrics(hintFont).height();
        const int top = inner.center().y() - (titleHeight + 2 + hintHeight) / 2;
        painter.setFont(titleFont);
        painter.setPen(Paint::ink.in(this));
        painter.drawText(QRect(left, top, textWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(titleFont).elidedText(label, Qt::ElideRight, textWidth));
        painter.setFont(hintFont);
        painter.setPen(Paint::mutedInk.in(this));
        painter.drawText(QRect(left, top + titleHeight + 2, textWidth, hintHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(hintFont).elidedText(hint, Qt::ElideRight, textWidth));
    }
    void enterEvent(QEnterEvent* event) override
    {
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        update();
        QAbstractButton::leaveEvent(event);
    }

private:
    AppAction action;
    QString label;
    QString hint;
};

} // namespace

HomeView::HomeView(HomeModel* model, ThumbnailCache& thumbnails, ColorScheme scheme, QWidget* parent)
    : QWidget(parent)
    , homeModel(model)
    , scheme(scheme)
    , scroller(new QScrollArea(this))
{
    homeModel->setParent(this);
    setAppearance(this, scheme);
    setAutoFillBackground(false);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroller);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->viewport()->setAutoFillBackground(false);

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* centring = new QHBoxLayout(content);
    centring->setContentsMargins(32, 36, 32, 36);
    auto* columnWidget = new QWidget;
    columnWidget->setMaximumWidth(columnWidth);
    // Centred: the column takes all it may, the two sides share the rest.
    centring->addStretch(1);
    centring->addWidget(columnWidget, 1000);
    centring->addStretch(1);
    column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    scroller->setWidget(content);

    searchRow = new QWidget;
    auto* searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->addStretch(1);
    auto* searchFrame = new RoundedBox(8, std::nullopt, Paint::line);
    searchFrame->setFixedWidth(200);
    auto* frameLayout = new QHBoxLayout(searchFrame);
    frameLayout->setContentsMargins(10, 6, 10, 6);
    search = new QLineEdit;
    search->setFrame(false);
    search->setFont(systemFont(13));
    search->setPlaceholderText(localizedText(QStringLiteral("Search history")));
    search->setAccessibleName(localizedText(QStringLiteral("Search history")));
    QPalette fieldPalette = search->palette();
    fieldPalette.setColor(QPalette::Base, Qt::transparent);
    search->setPalette(fieldPalette);
    frameLayout->addWidget(search);
    searchLayout->addWidget(searchFrame);

    note = textLabel({}, systemFont(14), Paint::mutedInk, scheme);
    note->setWordWrap(true);
    noMatch = textLabel(localizedText(QStringLiteral("Nothing matches that search.")), systemFont(14), Paint::mutedInk,
                        scheme);
    HistoryListView::Hooks hooks;
    hooks.copy = [this](const HistoryEntry& entry) { homeModel->copy(entry); };
    hooks.sendAgain = [this](const HistoryEntry& entry) { homeModel->sendAgain(entry); };
    hooks.remove = [this](const HistoryEntry& entry) { homeModel->remove(entry); };
    hooks.appIcon = [this](const QString& name) { return homeModel->appIcon(name); };
    list = new HistoryListView(thumbnails, std::move(hooks));

    buildTop();
    column->addWidget(note);
    column->addWidget(searchRow);
    column->addWidget(noMatch);
    column->addWidget(list);
    column->addStretch(1);

    connect(search, &QLineEdit::textChanged, homeModel, &HomeModel::setSearch);
    connect(homeModel, &HomeModel::contentChanged, this, &HomeView::buildTop);
    connect(homeModel, &HomeModel::historyChanged, this, &HomeView::refreshHistory);
    refreshHistory();
}

HomeView::~HomeView() = default;

void HomeView::showEvent(QShowEvent* event)
{
    useQuietScrollBar(*scroller);
    homeModel->setPolling(true);
    QWidget::showEvent(event);
}

void HomeView::hideEvent(QHideEvent* event)
{
    homeModel->setPolling(false);
    QWidget::hideEvent(event);
}

void HomeView::buildTop()
{
    // Everything above the history follows the settings, shortcuts and permissions; it is
    // made again as a whole, the search and the list stay.
    auto* made = new QWidget;
    auto* blocks = new QVBoxLayout(made);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(20);

    auto* greetingRow = new QHBoxLayout;
    greetingRow->addWidget(textLabel(homeModel->greeting(), systemFont(22, QFont::Medium), Paint::ink, scheme));
    greetingRow->addStretch(1);
    greetingRow->addWidget(new CountsChip(homeModel->weekCounts()));
    blocks->addLayout(greetingRow);

    const bool missing = !homeModel->missingPermissions().isEmpty();
    if (missing) {
        auto* banner = new RoundedBox(10, std::nullopt, Paint::line);
        auto* row = new QHBoxLayout(banner);
        row->setContentsMargins(12, 12, 12, 12);
        row->addWidget(new WarningSymbol);
        QLabel* text = textLabel(homeModel->permissionBanner(), systemFont(14), Paint::ink, scheme);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        auto* allow = new StyledButton(ActionButton{}, localizedText(QStringLiteral("Allow")));
        connect(allow, &QAbstractButton::clicked, homeModel, &HomeModel::allow);
        row->addWidget(allow);
        blocks->addWidget(banner);
    }

    auto* card = new RoundedBox(8, Paint::raised, Paint::line);
    auto* lines = new QVBoxLayout(card);
    lines->setContentsMargins(24, 24, 24, 24);
    lines->setSpacing(10);
    lines->addWidget(new Headline(homeModel->headlineText(), homeModel->agentName(), 30, {}, Paint::signal.in(scheme),
                                  homeModel->agentIcon()));
    QLabel* explanation = textLabel(homeModel->explanation(), systemFont(14), Paint::mutedInk, scheme);
    explanation->setWordWrap(true);
    lines->addWidget(explanation);
    lines->addSpacing(6);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(14);
    auto* tryIt = missing ? new StyledButton(QuietButton{}, localizedText(QStringLiteral("Try it")))
                          : new StyledButton(ActionButton{}, localizedText(QStringLiteral("Try it")));
    connect(tryIt, &QAbstractButton::clicked, homeModel, &HomeModel::tryIt);
    auto* change = new StyledButton(QuietButton{}, localizedText(QStringLiteral("Change shortcut")));
    connect(change, &QAbstractButton::clicked, homeModel, &HomeModel::changeShortcut);
    buttons->addWidget(tryIt);
    buttons->addWidget(change);
    buttons->addStretch(1);
    lines->addLayout(buttons);
    blocks->addWidget(card);

    auto* tiles = new QGridLayout;
    tiles->setHorizontalSpacing(8);
    tiles->setVerticalSpacing(8);
    const QList<AppAction>& actions = HomeModel::tiles();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const AppAction action = actions[i];
        auto* tile = new TileButton(action, homeModel->actionHint(action));
        connect(tile, &QAbstractButton::clicked, homeModel, [this, action] { homeModel->runTile(action); });
        tiles->addWidget(tile, int(i / 3), int(i % 3));
    }
    for (int columnIndex = 0; columnIndex < 3; ++columnIndex)
        tiles->setColumnStretch(columnIndex, 1);
    blocks->addLayout(tiles);

    if (top) {
        delete column->replaceWidget(top, made); // the layout's item of the old part
        top->hide();
        top->deleteLater();
    } else {
        column->insertWidget(0, made);
    }
    top = made;
}

void HomeView::refreshHistory()
{
    const HomeModel::HistoryState state = homeModel->historyState();
    const bool listed = state == HomeModel::HistoryState::listed;
    if (state == HomeModel::HistoryState::off)
        note->setText(localizedText(QStringLiteral("History is off. You can turn it on in General.")));
    else if (state == HomeModel::HistoryState::empty)
        note->setText(localizedText(QStringLiteral("What you send appears here. It stays on this computer.")));
    note->setVisible(!listed);
    note->setContentsMargins(0, state == HomeModel::HistoryState::empty ? 12 : 0, 0, 0);
    searchRow->setVisible(listed);
    const QList<DaySection> sections = listed ? homeModel->sections() : QList<DaySection>();
    // A large history's first search is still running: neither a list nor "no match" yet.
    noMatch->setVisible(listed && sections.isEmpty() && !homeModel->isSearching());
    list->setVisible(!sections.isEmpty());
    list->setSections(sections);
}

} // namespace quorvel
