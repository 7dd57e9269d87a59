#include "hub/shortcuts/links_group.h"

#include "hub/settings/line_text.h"
#include "model/localized_text.h"
#include "panels/controls/settings_group.h"
#include "panels/controls/styled_button.h"
#include "panels/controls/switch_row.h"
#include "panels/paint.h"
#include "panels/plain_label.h"
#include "panels/typeface.h"
#include "platform/pasteboard.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// A sample link's title over the link itself, which the user can select and copy by hand.
class SampleLinkText final : public QWidget {
public:
    explicit SampleLinkText(const SampleLink& sample)
        : title(plainLabel(localizedText(sample.title), systemFont(14), Paint::ink.in(this)))
        , link(plainLabel(sample.link, linkFont(), Paint::mutedInk.in(this)))
    {
        link->setTextInteractionFlags(Qt::TextSelectableByMouse);
        link->setCursor(Qt::IBeamCursor);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addWidget(title);
        column->addWidget(link);
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() != QEvent::PaletteChange && event->type() != QEvent::ParentChange)
            return;
        recolour(title, Paint::ink);
        recolour(link, Paint::mutedInk);
    }

private:
    static QFont linkFont()
    {
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPixelSize(12); // points are pixels here, as for every other text
        return font;
    }

    void recolour(QLabel* label, const PaintColor& colour)
    {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour.in(this));
        label->setPalette(palette);
    }

    QLabel* title;
    QLabel* link;
};

QWidget* buttonRow(QWidget* label, StyledButton* button)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(label, 1, Qt::AlignVCenter);
    line->addWidget(button, 0, Qt::AlignVCenter);
    return row;
}

} // namespace

const QList<SampleLink>& sampleLinks()
{
    static const QList<SampleLink> links{
        {QStringLiteral("An area of the screen, to the usual place"), QStringLiteral("quorvel://area")},
        {QStringLiteral("A window you point at, to Claude"), QStringLiteral("quorvel://window?to=Claude")},
        {QStringLiteral("Selected text, with a question"),
         QStringLiteral("quorvel://text?ask=Explain%20this%20simply")},
        {QStringLiteral("An area, to the clipboard only"), QStringLiteral("quorvel://area?to=clipboard")},
    };
    return links;
}

LinksGroup::LinksGroup(Binding binding, Pasteboard& pasteboard, std::function<void()> openGuide, QWidget* parent)
    : QWidget(parent)
    , on(std::move(binding))
    , pasteboard(pasteboard)
    , openGuide(std::move(openGuide))
{
    auto* group = new SettingsGroup(QStringLiteral("Links and the command line"),
                                    QStringLiteral("Put a link on a Stream Deck key, in a launcher or in a script. A "
                                                   "link starts the same thing a shortcut would."));
    toggle = new SwitchRow(
        new LineText(localizedText(QStringLiteral("Start Quorvel from links and the command line")),
                     localizedText(QStringLiteral("Any program on this computer can then open a quorvel:// link."))));
    connect(toggle, &QAbstractButton::toggled, this, [this](bool checked) {
        // Showing the host's value writes nothing back.
        if (on.write && (!on.read || on.read() != checked))
            on.write(checked);
        refresh();
    });
    group->addRow(toggle);

    for (const SampleLink& sample : sampleLinks()) {
        auto* button = new StyledButton(QuietButton{}, QString());
        connect(button, &QAbstractButton::clicked, this, [this, link = sample.link] { copy(link); });
        copies.append(button);
        linkRows.append(buttonRow(new SampleLinkText(sample), button));
    }
    guide = new StyledButton(QuietButton{}, localizedText(QStringLiteral("Open guide")));
    connect(guide, &QAbstractButton::clicked, this, [this] {
        if (this->openGuide)
            this->openGuide();
    });
    linkRows.append(buttonRow(new LineText(localizedText(QStringLiteral("Every link, and how to set up a Stream Deck")),
                                           localizedText(QStringLiteral("From a terminal: quorvel send --what area "
                                                                        "--to Claude"))),
                              guide));
    for (QWidget* row : linkRows)
        group->addRow(row);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(group);
    showCopied();
    refresh();
}

void LinksGroup::refresh()
{
    const bool allowed = on.read && on.read();
    toggle->setChecked(allowed);
    // The card's row frames hold the rows; hiding a frame also drops its line.
    for (QWidget* row : linkRows)
        row->parentWidget()->setVisible(allowed);
}

void LinksGroup::copy(const QString& link)
{
    pasteboard.clearContents();
    pasteboard.write({{Pasteboard::textType, link.toUtf8()}});
    copied = link;
    showCopied();
}

void LinksGroup::showCopied()
{
    for (qsizetype index = 0; index < copies.size(); ++index)
        copies[index]->setText(
            localizedText(copied == sampleLinks()[index].link ? QStringLiteral("Copied") : QStringLiteral("Copy")));
}

} // namespace quorvel
