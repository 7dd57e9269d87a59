#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace quorvel::bench {

// Fonts need an application; made once for all benchmarks of the program.
inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "quorvel_bench";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

// Columns of prose at 13 pixels, with a few private details among them, as a 1x screen
// shows text.
inline QImage textPicture(QSize size)
{
    ensureApplication();
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 30));
    const QStringList sentences = {
        QStringLiteral("The quick brown fox jumps over the lazy dog near the river bank."),
        QStringLiteral("Write to jan.kowalski@example.com about the invoice for March."),
        QStringLiteral("Pay with card 4111 1111 1111 1111 or to PL61 1090 1014 0000 0712 1981 2874."),
        QStringLiteral("Set OPENAI_API_KEY=sk-proj-7fG3kLm9QxR2vT8wZ1bN4cY6 in the shell first."),
    };
    const int columnWidth = 620;
    int line = 0;
    for (int left = 20; left + columnWidth <= size.width(); left += columnWidth + 20) {
        for (int baseline = 30; baseline < size.height() - 10; baseline += 20)
            painter.drawText(left, baseline, sentences.at(line++ % sentences.size()));
    }
    return picture;
}

} // namespace quorvel::bench
