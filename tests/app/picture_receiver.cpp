// A small chat-like application for the tests: a known picture above a message box that
// takes pasted pictures. Arguments: the file a pasted picture is written to, and the file
// that receives the picture's place on screen ("x y width height") once it is shown.

#include "known_picture.h"
#include "window_place.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QSaveFile>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

class MessageBox : public QTextEdit {
public:
    explicit MessageBox(QString pictureFile)
        : pictureFile(std::move(pictureFile))
    {
        setAccessibleName(QStringLiteral("Message"));
        setPlaceholderText(QStringLiteral("Message"));
    }

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override
    {
        return source->hasImage() || QTextEdit::canInsertFromMimeData(source);
    }
    void insertFromMimeData(const QMimeData* source) override
    {
        if (!source->hasImage())
            return QTextEdit::insertFromMimeData(source);
        const auto image = qvariant_cast<QImage>(source->imageData());
        QSaveFile file(pictureFile);
        if (file.open(QIODevice::WriteOnly) && image.save(&file, "PNG"))
            file.commit();
        insertPlainText(QStringLiteral("[picture %1×%2]").arg(image.width()).arg(image.height()));
    }

private:
    QString pictureFile;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 3)
        return 2;
    const QString pictureFile = QString::fromLocal8Bit(argv[1]);
    const QString placeFile = QString::fromLocal8Bit(argv[2]);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Receiver"));
    // A chat's shape: what was said above, the message box low in the window.
    auto* layout = new QVBoxLayout(&window);
    auto* picture = new QLabel;
    picture->setPixmap(QPixmap::fromImage(quorvel::test::knownPicture()));
    picture->setFixedSize(picture->pixmap().size());
    layout->addWidget(picture, 0, Qt::AlignTop | Qt::AlignLeft);
    auto* box = new MessageBox(pictureFile);
    box->setFixedHeight(120);
    layout->addWidget(box);
    window.show();
    box->setFocus();

    quorvel::test::writePlaceWhenShown(picture, placeFile);
    return QApplication::exec();
}
