#pragma once

#include "model/settings/look_choices.h"
#include "panels/controls/styled_button.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace quorvel {

class DropdownList;
class Preferences;
class Screens;
class SettingsGroup;
class SwitchRow;
template <typename V> class Dropdown;

// A choice among several, filled while it is the one stored.
class ChoiceTile final : public StyledButton {
    Q_OBJECT
public:
    ChoiceTile(QWidget* content, QWidget* parent = nullptr);

    bool isSelected() const { return selected; }
    void setSelected(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool selected = false;
};

// A round swatch of one selection colour, ringed while it is the one stored.
class AccentSwatch final : public QAbstractButton {
    Q_OBJECT
public:
    explicit AccentSwatch(AccentChoice accent, QWidget* parent = nullptr);

    AccentChoice accent() const { return choice; }
    bool isSelected() const { return selected; }
    void setSelected(bool on);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AccentChoice choice;
    bool selected = false;
};

// A one-line title that shrinks to at most 80 % of its size before it is cut short.
class FittedTitle final : public QWidget {
    Q_OBJECT
public:
    FittedTitle(const QString& text, const QFont& font, QWidget* parent = nullptr);

    // The font the title is drawn in at the current width.
    QFont fittedFont() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text;
    QFont font;
};

// How the application looks and sounds, as four cards: the theme, the selection colour
// with the dimming, panels with the tray icon and sounds, and the application icon. Every
// control writes its setting at once and every mark reads the settings, so a change made
// elsewhere shows here too. The host sets the space between the cards.
class AppearanceFields final : public QWidget {
    Q_OBJECT
public:
    AppearanceFields(Preferences& preferences, DropdownList& dropdowns, Screens& screens, QWidget* parent = nullptr);

    QVBoxLayout* cardColumn() const { return column; }
    const QList<SettingsGroup*>& cards() const { return groups; }
    const QList<ChoiceTile*>& themeButtons() const { return themes; } // system, light, dark
    const QList<AccentSwatch*>& swatches() const { return accents; }
    SwitchRow* dimSwitch() const { return dim; }
    Dropdown<PanelCorner>* cornerList() const { return corners; }
    Dropdown<MenuBarStyle>* trayIconList() const { return trayStyles; }
    SwitchRow* soundsSwitch() const { return sounds; }
    const QList<ChoiceTile*>& iconTiles() const { return icons; } // in the order of the choices

    static const QList<Theme>& themeOrder();
    static const QList<AccentChoice>& accentOrder();
    static const QList<AppIcon>& iconOrder();
    // "System", "Light", "Dark": the raw value with a capital, never translated.
    static QString themeTitle(Theme theme);
    static QString accentTitle(AccentChoice accent);

private:
    SettingsGroup* themeCard();
    SettingsGroup* colourCard();
    SettingsGroup* panelsCard();
    SettingsGroup* iconCard();
    QWidget* listRow(const QString& title, QWidget* list);
    void showSettings();

    Preferences& preferences;
    DropdownList& dropdowns;
    Screens& screens;
    QVBoxLayout* column;
    QList<SettingsGroup*> groups;
    QList<ChoiceTile*> themes;
    QList<AccentSwatch*> accents;
    SwitchRow* dim = nullptr;
    Dropdown<PanelCorner>* corners = nullptr;
    Dropdown<MenuBarStyle>* trayStyles = nullptr;
    SwitchRow* sounds = nullptr;
    QList<ChoiceTile*> icons;
};

} // namespace quorvel
