#include "hub/appearance/appearance_fields.h"

#include "hub/tinted_label.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "model/settings/raw_value.h"
#include "panels/controls/settings_group.h"
#include "panels/controls/switch_row.h"
#include "panels/dropdown/dropdown.h"
#include "panels/paint.h"
#include "panels/rounded.h"
#include "panels/typeface.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

constexpr qreal tileRadius = 8;
constexpr qreal themeHeight = 33;
constexpr qreal swatchSide = 26;
constexpr qreal swatchGap = 3;
constexpr qreal ringWidth = 1.5;
constexpr int iconSide = 48;
constexpr int iconColumns = 4;
constexpr qreal listWidth = 300;
constexpr qreal shrinkLimit = 0.8;

QString capitalised(const QString& raw)
{
    return raw.left(1).toUpper() + raw.mid(1);
}

} // namespace

ChoiceTile::ChoiceTile(QWidget* content, QWidget* parent)
    : StyledButton(WashButton{tileRadius}, content, parent)
{
}

void ChoiceTile::setSelected(bool on)
{
    if (selected == on)
        return;
    selected = on;
    update();
}

void ChoiceTile::paintEvent(QPaintEvent* event)
{
    if (selected) {
        // Done before the face is drawn, and finished before it, which paints on its own.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        fillRounded(painter, faceRect(), tileRadius, Paint::highlight.in(this));
    }
    StyledButton::paintEvent(event);
}

AccentSwatch::AccentSwatch(AccentChoice accent, QWidget* parent)
    : QAbstractButton(parent)
    , choice(accent)
{
    setToolTip(AppearanceFields::accentTitle(accent));
    setAccessibleName(toolTip());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void AccentSwatch::setSelected(bool on)
{
    if (selected == on)
        return;
    selected = on;
    update();
}

QSize AccentSwatch::sizeHint() const
{
    const int side = int(std::ceil(swatchSide + 2 * (swatchGap + ringWidth)));
    return {side, side};
}

void AccentSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = QRectF(rect());
    if (selected) {
        painter.setPen(QPen(Paint::ink.in(this), ringWidth));
        painter.drawEllipse(outer.adjusted(ringWidth / 2, ringWidth / 2, -ringWidth / 2, -ringWidth / 2));
    }
    const qreal inset = ringWidth + swatchGap;
    const QRectF swatch = outer.adjusted(inset, inset, -inset, -inset);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color(choice));
    painter.drawEllipse(swatch);
    painter.setPen(QPen(Paint::line.in(this), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(swatch.adjusted(0.5, 0.5, -0.5, -0.5));
}

FittedTitle::FittedTitle(const QString& text, const QFont& font, QWidget* parent)
    : QWidget(parent)
    , text(text)
    , font(font)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QFont FittedTitle::fittedFont() const
{
    QFont fitted = font;
    const qreal natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural > width() && natural > 0)
        fitted.setPointSizeF(font.pointSizeF() * std::max(shrinkLimit, width() / natural));
    return fitted;
}

QSize FittedTitle::sizeHint() const
{
    const QFontMetricsF metrics(font);
    return {int(std::ceil(metrics.horizontalAdvance(text))), int(std::ceil(metrics.height()))};
}

QSize FittedTitle::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void FittedTitle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFont fitted = fittedFont();
    painter.setFont(fitted);
    painter.setPen(Paint::ink.in(this));
    const QString shown = QFontMetricsF(fitted).elidedText(text, Qt::ElideRight, width());
    painter.drawText(QRectF(rect()), Qt::AlignCenter, shown);
}

const QList<Theme>& AppearanceFields::themeOrder()
{
    static const QList<Theme> order{Theme::system, Theme::light, Theme::dark};
    return order;
}

const QList<AccentChoice>& AppearanceFields::accentOrder()
{
    static const QList<AccentChoice> order{AccentChoice::ruby, AccentChoice::blue, AccentChoice::green,
                                           AccentChoice::amber, AccentChoice::ink};
    return order;
}

const QList<AppIcon>& AppearanceFields::iconOrder()
{
    static const QList<AppIcon> order{AppIcon::classic, AppIcon::keycap,   AppIcon::flat,  AppIcon::native,
                                      AppIcon::quiet,   AppIcon::graphite, AppIcon::black, AppIcon::screen};
    return order;
}

QString AppearanceFields::themeTitle(Theme theme)
{
    return capitalised(rawValue(theme));
}

QString AppearanceFields::accentTitle(AccentChoice accent)
{
    return capitalised(rawValue(accent));
}

AppearanceFields::AppearanceFields(Preferences& preferences, DropdownList& dropdowns, Screens& screens, QWidget* parent)
    : QWidget(parent)
    , preferences(preferences)
    , dropdowns(dropdowns)
    , screens(screens)
    , column(new QVBoxLayout(this))
{
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    groups = {themeCard(), colourCard(), panelsCard(), iconCard()};
    for (SettingsGroup* group : groups)
        column->addWidget(group);
    for (auto changed : {&Preferences::themeChanged, &Preferences::accentChanged, &Preferences::dimScreenChanged,
                         &Preferences::panelCornerChanged, &Preferences::menuBarStyleChanged,
                         &Preferences::playSoundsChanged, &Preferences::appIconChanged})
        connect(&preferences, changed, this, &AppearanceFields::showSettings);
    showSettings();
}

SettingsGroup* AppearanceFields::themeCard()
{
    auto* group = new SettingsGroup(QStringLiteral("Theme"));
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    for (const Theme theme : themeOrder()) {
        auto* label = new TintedLabel(themeTitle(theme), systemFont(13, QFont::Medium), Paint::ink);
        label->setAlignment(Qt::AlignCenter);
        auto* button = new ChoiceTile(label);
        button->setAccessibleName(themeTitle(theme));
        button->setMinimumHeight(int(themeHeight));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(button, &QAbstractButton::clicked, this, [this, theme] { preferences.setTheme(theme); });
        themes.append(button);
        line->addWidget(button, 1);
    }
    group->addRow(row);
    return group;
}

SettingsGroup* AppearanceFields::colourCard()
{
    auto* group = new SettingsGroup(QStringLiteral("Selection color"));
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    for (const AccentChoice accent : accentOrder()) {
        auto* swatch = new AccentSwatch(accent);
        connect(swatch, &QAbstractButton::clicked, this, [this, accent] { preferences.setAccent(accent); });
        accents.append(swatch);
        line->addWidget(swatch);
    }
    line->addStretch(1);
    group->addRow(row);
    dim = new SwitchRow(localizedText(QStringLiteral("Dim the screen while selecting")));
    dim->setFont(systemFont(14));
    connect(dim, &QAbstractButton::toggled, this, [this](bool on) {
        if (on != preferences.dimScreen())
            preferences.setDimScreen(on);
    });
    group->addRow(dim);
    return group;
}

QWidget* AppearanceFields::listRow(const QString& title, QWidget* list)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new TintedLabel(title, systemFont(14), Paint::ink), 1, Qt::AlignVCenter);
    line->addWidget(list, 0, Qt::AlignVCenter);
    return row;
}

SettingsGroup* AppearanceFields::panelsCard()
{
    auto* group = new SettingsGroup(QStringLiteral("Panels, sounds and tray"));
    const QString cornerTitle = localizedText(QStringLiteral("Show panels"));
    QList<DropdownItem<PanelCorner>> cornerItems;
    for (const PanelCorner corner : {PanelCorner::bottomCenter, PanelCorner::topRight, PanelCorner::topLeft,
                                     PanelCorner::bottomRight, PanelCorner::bottomLeft})
        cornerItems.append({corner, DropdownRow{title(corner)}});
    corners = new Dropdown<PanelCorner>(dropdowns, screens, std::move(cornerItems), preferences.panelCorner(),
                                        {cornerTitle, QString(), listWidth});
    corners->setOnChoose([this](PanelCorner corner) { preferences.setPanelCorner(corner); });
    group->addRow(listRow(cornerTitle, corners));

    const QString trayTitle = localizedText(QStringLiteral("Tray icon"));
    QList<DropdownItem<MenuBarStyle>> styleItems;
    for (const MenuBarStyle style : {MenuBarStyle::mark, MenuBarStyle::viewfinder, MenuBarStyle::dot})
        styleItems.append({style, DropdownRow{title(style)}});
    trayStyles = new Dropdown<MenuBarStyle>(dropdowns, screens, std::move(styleItems), preferences.menuBarStyle(),
                                            {trayTitle, QString(), listWidth});
    trayStyles->setOnChoose([this](MenuBarStyle style) { preferences.setMenuBarStyle(style); });
    group->addRow(listRow(trayTitle, trayStyles));

    sounds = new SwitchRow(localizedText(QStringLiteral("Play sounds")));
    sounds->setFont(systemFont(14));
    connect(sounds, &QAbstractButton::toggled, this, [this](bool on) {
        if (on != preferences.playSounds())
            preferences.setPlaySounds(on);
    });
    group->addRow(sounds);
    return group;
}

SettingsGroup* AppearanceFields::iconCard()
{
    auto* group = new SettingsGroup(QStringLiteral("App icon"),
                                    QStringLiteral("Shows on Quorvel's windows and in the task switcher while Quorvel "
                                                   "is open. The launcher keeps the classic icon."));
    auto* grid = new QWidget;
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setHorizontalSpacing(6);
    cells->setVerticalSpacing(10);
    for (int column = 0; column < iconColumns; ++column) {
        cells->setColumnStretch(column, 1);
        cells->setColumnMinimumWidth(column, 10);
    }
    int index = 0;
    for (const AppIcon choice : iconOrder()) {
        auto* content = new QWidget;
        auto* stack = new QVBoxLayout(content);
        stack->setContentsMargins(0, 6, 0, 6);
        stack->setSpacing(4);
        if (const auto picture = image(choice)) {
            auto* art = new QLabel;
            art->setPixmap(picture->pixmap(iconSide, iconSide));
            art->setFixedSize(iconSide, iconSide);
            stack->addWidget(art, 0, Qt::AlignHCenter);
        }
        stack->addWidget(new FittedTitle(title(choice), systemFont(11)));
        auto* tile = new ChoiceTile(content);
        tile->setAccessibleName(title(choice));
        tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        connect(tile, &QAbstractButton::clicked, this, [this, choice] { preferences.setAppIcon(choice); });
        icons.append(tile);
        cells->addWidget(tile, index / iconColumns, index % iconColumns);
        ++index;
    }
    group->addRow(grid);
    return group;
}

void AppearanceFields::showSettings()
{
    for (int index = 0; index < themes.size(); ++index)
        themes.at(index)->setSelected(themeOrder().at(index) == preferences.theme());
    for (AccentSwatch* swatch : accents)
        swatch->setSelected(swatch->accent() == preferences.accent());
    dim->setChecked(preferences.dimScreen());
    corners->setSelection(preferences.panelCorner());
    trayStyles->setSelection(preferences.menuBarStyle());
    sounds->setChecked(preferences.playSounds());
    for (int index = 0; index < icons.size(); ++index)
        icons.at(index)->setSelected(iconOrder().at(index) == preferences.appIcon());
}

} // namespace quorvel
