// A window of the tests that shows words in large black letters on white, for reading the
// text of an area back. Arguments: the words, and the file that receives the place of the
// lettered sheet on screen ("x y width height") once it is shown.

#include "window_place.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 3)
        return 2;
    const QString words = QString::fromLocal8Bit(argv[1]);
    const QString placeFile = QString::fromLocal8Bit(argv[2]);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Sheet"));
    auto* layout = new QVBoxLayout(&window);
    auto* sheet = new QLabel(words);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(48);
    sheet->setFont(font);
    // A wide white margin, so that an area dragged a little outside the words reads only them.
    sheet->setStyleSheet(QStringLiteral("QLabel { background: white; color: black; padding: 40px; }"));
    layout->addWidget(sheet);
    window.show();

    quorvel::test::writePlaceWhenShown(sheet, placeFile);
    return QApplication::exec();
}
