#include "sendlist/bar/bar_lists.h"

#include "model/localized_text.h"
#include "panels/dropdown/dropdown_list.h"
#include "panels/paint.h"
#include "sendlist/list_symbols.h"
#include "sendlist/palette_model.h"

#include <QPainter>

namespace quorvel {

namespace {

constexpr qreal destinationWidth = 250;
constexpr qreal promptWidth = 300;

QImage iconImage(const DestinationIcon& icon)
{
    return icon.app ? icon.app->pixmap(QSize(32, 32)).toImage() : QImage();
}

QString symbolOf(const DestinationIcon& icon)
{
    return icon.app ? QString() : icon.symbol;
}

// The list draws only its own few symbols: a stop's symbol goes in as a picture.
QImage symbolImage(const QString& symbol, const QColor& colour)
{
    QImage image(QSize(32, 32), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawListSymbol(painter, symbol, QRectF(0, 0, 16, 16), 13, colour);
    return image;
}

void setQuestion(PaletteModel& model, std::optional<int> index)
{
    if (model.question() == index)
        return;
    // Toggling the picked prompt clears it; toggling another picks that one.
    model.toggleQuestion(index ? *index : *model.question());
}

} // namespace

QList<BarListRow> destinationRows(PaletteModel& model)
{
    QList<BarListRow> rows;
    for (const StopEntry& entry : model.stopEntries()) {
        const int index = entry.index;
        rows.append({entry.title, iconImage(entry.icon), symbolOf(entry.icon), index == model.stopIndex(),
                     [model = model.weak_from_this(), index] {
                         if (const auto alive = model.lock())
                             alive->pickStop(index);
                     }});
    }
    return rows;
}

QList<BarListRow> promptRows(PaletteModel& model)
{
    const auto weak = model.weak_from_this();
    auto set = [weak](std::optional<int> index) {
        return [weak, index] {
            if (const auto alive = weak.lock())
                setQuestion(*alive, index);
        };
    };
    QList<BarListRow> rows;
    rows.append({localizedText(QStringLiteral("No prompt")), {}, {}, !model.question(), set(std::nullopt)});
    const QStringList titles = model.promptTitles();
    for (int index = 0; index < titles.size(); ++index)
        rows.append({QString::number(index + 1) + QStringLiteral("   ") + titles.at(index),
                     {},
                     {},
                     model.question() == index,
                     set(index)});
    return rows;
}

BarDropdownFace destinationFace(const PaletteModel& model)
{
    for (const StopEntry& entry : model.stopEntries())
        if (entry.index == model.stopIndex())
            return {iconImage(entry.icon), symbolOf(entry.icon), std::nullopt, entry.title, false, destinationWidth};
    return {{}, {}, std::nullopt, model.destinationTitle(), false, destinationWidth};
}

BarDropdownFace promptFace(const PaletteModel& model)
{
    const std::optional<int> picked = model.question();
    const std::optional<QString> title = model.chosenPromptTitle();
    if (picked && title)
        return {{}, {}, *picked + 1, *title, true, promptWidth};
    return {{}, {}, std::nullopt, localizedText(QStringLiteral("No prompt")), false, promptWidth};
}

void openBarList(DropdownList& list, const QList<BarListRow>& rows, const std::optional<QRectF>& anchor, QWidget* owner,
                 QPointF mouse)
{
    QList<DropdownRow> dropdownRows;
    std::optional<int> selected;
    QList<std::function<void()>> actions;
    for (const BarListRow& row : rows) {
        if (row.checked && !selected)
            selected = int(dropdownRows.size());
        const QImage icon = row.icon.isNull() && isListSymbol(row.symbol)
            ? symbolImage(row.symbol, owner ? Paint::mutedInk.in(owner) : Paint::mutedInk.light())
            : row.icon;
        dropdownRows.append({row.title, icon, QString(), false, true});
        actions.append(row.action);
    }
    list.open(dropdownRows, selected, anchor.value_or(QRectF(mouse, QSizeF(1, 1))), owner, [actions](int index) {
        if (index >= 0 && index < actions.size() && actions.at(index))
            actions.at(index)();
    });
}

} // namespace quorvel
