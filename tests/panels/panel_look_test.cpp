// Builds a panel the way a result message looks and saves a picture of it for a person to
// look at; the picture is not compared with anything.

#include "model/shortcut.h"
#include "panels/agent_icon.h"
#include "panels/bundled_fonts.h"
#include "panels/headline.h"
#include "panels/paint.h"
#include "panels/panel/floating_panel.h"
#include "panels/panel/panel_chrome.h"
#include "panels/typeface.h"
#include "panels/voice_waveform.h"
#include "support/sim_desktop_test.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace quorvel::test {
namespace {

QImage sampleIcon()
{
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Paint::display.value());
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(4, 4, 56, 56), 14, 14);
    painter.setBrush(Paint::displayInk.value());
    painter.drawEllipse(QRectF(20, 20, 24, 24));
    return icon;
}

QWidget* resultContent(ColorScheme scheme, const KeyboardLayout& layout)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(new AgentIcon(sampleIcon(), 22));
    auto* title = new QLabel(QStringLiteral("Pasted into Agent"));
    title->setFont(Typeface::noticeTitle());
    titleRow->addWidget(title);
    titleRow->addStretch();
    column->addLayout(titleRow);

    const QString undo = chordText(modifierMask::command, QStringLiteral("Z"));
    auto* message =
        new QLabel(QStringLiteral("The screenshot is in the message box. Press %1 to take it back.").arg(undo));
    message->setFont(Typeface::noticeText());
    message->setWordWrap(true);
    column->addWidget(message);

    const Shortcut screenshot{19, modifierMask::command | modifierMask::shift};
    column->addWidget(new Headline(QStringLiteral("Press %1 to send to").arg(screenshot.displayText(layout)),
                                   QStringLiteral("Agent"), 20, QStringLiteral("again"), Paint::lit.value(),
                                   sampleIcon()));

    auto* waveform = new VoiceWaveform(24, Paint::signal.in(scheme), 20);
    QList<float> levels;
    for (int index = 0; index < 32; ++index)
        levels.append(float(0.5 + 0.45 * std::sin(index * 0.7)));
    waveform->setLevels(levels);
    column->addWidget(waveform, 0, Qt::AlignLeft);

    body->setFixedWidth(340);
    return new PanelChrome(body);
}

class PanelLookTest : public SimDesktopTest { };

TEST_F(PanelLookTest, savesAPictureOfAResultLikePanelInBothSchemes)
{
    registerBundledFonts();
    const QDir folder(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));

    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        QWidget* chrome = resultContent(scheme, desktop.keyboardLayout());
        FloatingPanel panel(desktop.screens(), scheme, chrome);
        panel.resize(chrome->sizeHint());
        panel.orderFront(false);

        // The card keeps 16 points around its content.
        const QWidget* body = chrome->layout()->itemAt(0)->widget();
        EXPECT_EQ(body->geometry().topLeft(), QPoint(16, 16));
        EXPECT_EQ(chrome->width(), body->width() + 32);

        const QString name = scheme == ColorScheme::light ? QStringLiteral("result_panel_light.png")
                                                          : QStringLiteral("result_panel_dark.png");
        QImage picture(panel.size() * 2, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(2);
        picture.fill(QColor(128, 128, 128));
        panel.render(&picture);
        EXPECT_TRUE(picture.save(folder.filePath(name)));
    }
}

} // namespace
} // namespace quorvel::test
