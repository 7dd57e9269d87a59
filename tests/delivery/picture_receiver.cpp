// A small agent-like window for the real-desktop tests: a message box that takes pasted
// pictures as attachment chips above it, each with its own remove button, as chat
// applications show them. Started by the tests on the X server. With "--plain-window" its
// window is a plain widget rather than a main window, as small Qt applications have it.
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMimeData>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

class MessageBox : public QTextEdit {
public:
    explicit MessageBox(QHBoxLayout& chips)
        : chips(chips)
    {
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
        const QImage picture = qvariant_cast<QImage>(source->imageData());
        auto* chip = new QWidget;
        auto* layout = new QHBoxLayout(chip);
        layout->addWidget(new QLabel(QStringLiteral("Picture %1x%2").arg(picture.width()).arg(picture.height())));
        auto* remove = new QPushButton(QStringLiteral("Remove picture"));
        layout->addWidget(remove);
        QObject::connect(remove, &QPushButton::clicked, chip, &QObject::deleteLater);
        chips.addWidget(chip);
    }

private:
    QHBoxLayout& chips;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const bool plainWindow = QApplication::arguments().contains(QStringLiteral("--plain-window"));
    QMainWindow mainWindow;
    QWidget plain;
    QWidget& window = plainWindow ? plain : mainWindow;
    window.setWindowTitle(QStringLiteral("Picture receiver"));
    window.resize(900, 700);
    auto* page = new QWidget;
    if (plainWindow)
        (new QVBoxLayout(&plain))->addWidget(page);
    else
        mainWindow.setCentralWidget(page);
    auto* outer = new QVBoxLayout(page);
    outer->addStretch();
    auto* composer = new QWidget;
    composer->setFixedSize(600, 260);
    auto* column = new QVBoxLayout(composer);
    auto* chips = new QHBoxLayout;
    column->addLayout(chips);
    auto* box = new MessageBox(*chips);
    box->setAccessibleName(QStringLiteral("Message"));
    box->setFixedHeight(150);
    column->addWidget(box);
    outer->addWidget(composer);
    window.show();
    box->setFocus();
    return application.exec();
}
