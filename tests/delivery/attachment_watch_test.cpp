#include "delivery/attachment_watch.h"
#include "delivery/finder_tree.h"

namespace quorvel::test {
namespace {

// The chat window of FinderTreeTest with a composer around its box: the box, and above it
// a row of attachment chips, each with its remove button.
class AttachmentWatchTest : public FinderTreeTest {
protected:
    AttachmentWatch watch{desktop.accessibility(), desktop.scheduler()};
    AXElement composer = tree().addChild(window, QStringLiteral("AXGroup"), QRectF(90, 560, 820, 190));
    AXElement chips = tree().addChild(composer, QStringLiteral("AXGroup"), QRectF(100, 570, 800, 60));
    AXElement composerBox = addInput(composer, QStringLiteral("AXTextArea"), QRectF(100, 640, 800, 100));
    QList<AXElement> pressed;

    void SetUp() override
    {
        FinderTreeTest::SetUp();
        focusField(composerBox);
        // A pressed remove button takes its chip away.
        tree().onAction = [this](const AXElement& element, const QString& action) {
            if (action != QLatin1String("AXPress"))
                return false;
            pressed.append(element);
            const auto chip = tree().stored(element, QStringLiteral("AXParent"));
            auto row = std::get<QList<AXElement>>(*tree().stored(chips, QStringLiteral("AXChildren")));
            row.removeAll(std::get<AXElement>(*chip));
            tree().script(chips, QStringLiteral("AXChildren"), row);
            return true;
        };
    }

    AXElement addChip(const QString& buttonLabel = QStringLiteral("Remove file"))
    {
        const AXElement chip = tree().addChild(chips, QStringLiteral("AXGroup"), QRectF(100, 570, 80, 60));
        tree().addChild(chip, QStringLiteral("AXImage"));
        const AXElement button = tree().addChild(chip, QStringLiteral("AXButton"), QRectF(160, 570, 20, 20));
        tree().script(button, QStringLiteral("AXDescription"), buttonLabel);
        return button;
    }

    std::optional<bool> remove(const AttachmentWatch::Snapshot& before)
    {
        std::optional<bool> removed;
        watch.removeNewAttachment(before, [&](bool gone) { removed = gone; });
        advance(2s);
        return removed;
    }
};

TEST_F(AttachmentWatchTest, OnlyTheOneNewAttachmentIsPressed)
{
    struct Case {
        const char* what;
        int before;
        int added;
        bool removed;
    };
    const Case cases[] = {
        {"the first chip", 0, 1, true},
        {"a third chip next to two", 2, 1, true},
        {"two new chips", 2, 2, false},
        {"no new chip", 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tree().script(chips, QStringLiteral("AXChildren"), QList<AXElement>());
        pressed.clear();
        for (int i = 0; i < c.before; ++i)
            addChip();
        const auto before = watch.snapshot(chat.processIdentifier);
        ASSERT_TRUE(before);
        EXPECT_EQ(before->container, composer) << "the climb stops below the taller window";
        EXPECT_EQ(before->windowTitle, std::optional<QString>(QStringLiteral("ChatGPT")));
        QList<AXElement> added;
        for (int i = 0; i < c.added; ++i)
            added.append(addChip());

        EXPECT_EQ(remove(*before), std::optional<bool>(c.removed));
        EXPECT_EQ(pressed, c.removed ? added : QList<AXElement>());
    }
}

TEST_F(AttachmentWatchTest, RemoveButtonsAreKnownByTheirLabelsInManyLanguages)
{
    struct Case {
        QString label;
        bool removes;
    };
    const Case cases[] = {
        {QStringLiteral("Remove attachment"), true},
        {QStringLiteral("Usuń załącznik"), true},
        {QStringLiteral("Удалить файл"), true},
        {QStringLiteral("LÖSCHEN"), true},
        {QStringLiteral("Close"), false},
        {QString(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AttachmentWatch::isRemoveLabel(c.label), c.removes) << qPrintable(c.label);

    addChip(QStringLiteral("Open preview"));
    const auto before = watch.snapshot(chat.processIdentifier);
    ASSERT_TRUE(before);
    EXPECT_TRUE(before->buttons.isEmpty()) << "a chip's other buttons are not remove buttons";
}

TEST_F(AttachmentWatchTest, ARecreatedComposerCountsOnlyAtTheSameBoxAndWindow)
{
    const auto before = watch.snapshot(chat.processIdentifier);
    ASSERT_TRUE(before);
    // The agent rebuilds its composer: the old element no longer answers.
    const AXElement rebuilt = tree().addChild(window, QStringLiteral("AXGroup"), QRectF(90, 560, 820, 190));
    const AXElement rebuiltChips = tree().addChild(rebuilt, QStringLiteral("AXGroup"), QRectF(100, 570, 800, 60));
    const AXElement rebuiltBox = addInput(rebuilt, QStringLiteral("AXTextArea"), QRectF(100, 640, 800, 100));
    tree().script(composer, QStringLiteral("AXRole"), std::nullopt);
    focusField(rebuiltBox);
    chips = rebuiltChips;
    const AXElement button = addChip();
    EXPECT_EQ(remove(*before), std::optional<bool>(true));
    EXPECT_EQ(pressed, QList<AXElement>{button});

    // Moved by 3 points, or in a window of another title: nothing is pressed.
    pressed.clear();
    addChip();
    tree().script(rebuiltBox, QStringLiteral("AXPosition"), QPointF(103, 640));
    EXPECT_EQ(remove(*before), std::optional<bool>(false));
    tree().script(rebuiltBox, QStringLiteral("AXPosition"), QPointF(100, 640));
    tree().script(window, QStringLiteral("AXTitle"), QStringLiteral("Other chat"));
    EXPECT_EQ(remove(*before), std::optional<bool>(false));
    EXPECT_TRUE(pressed.isEmpty());
}

TEST_F(AttachmentWatchTest, NoSnapshotWithoutAContainerCloseAroundTheBox)
{
    // The box's only parent is the window, far taller than the box.
    focusField(box);
    EXPECT_FALSE(watch.snapshot(chat.processIdentifier));
    tree().script(application, QStringLiteral("AXFocusedUIElement"), std::nullopt);
    EXPECT_FALSE(watch.snapshot(chat.processIdentifier));
}

} // namespace
} // namespace quorvel::test
