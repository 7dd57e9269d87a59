#include "hub/settings/shortcut_field.h"

#include "hub/settings/shortcut_row_model.h"
#include "model/localized_text.h"
#include "panels/controls/keycap.h"
#include "panels/controls/styled_button.h"
#include "panels/paint.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace quorvel {

// The key cap itself: the whole cap takes clicks.
class ShortcutField::Cap final : public QAbstractButton {
public:
    explicit Cap(QWidget* parent = nullptr)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

    void display(const QString& text, bool lit)
    {
        face.text = text;
        face.lit = lit;
        setText(text);
        updateGeometry();
        update();
    }

    QSize sizeHint() const override
    {
        const QSizeF natural = face.naturalSize();
        return {int(std::ceil(natural.width())), int(std::ceil(natural.height()))};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        face.draw(painter, QPointF(0, 0), appearanceOf(this));
    }

private:
    KeycapFace face{QString(), false, 13, 33};
};

ShortcutField::ShortcutField(ShortcutRecorder& recorder, const KeyboardLayout& layout, Options options,
                             ShortcutRecorder::ResultCallback onChange, ShortcutRecorder::CancelCallback onCancel,
                             QWidget* parent)
    : QWidget(parent)
    , recorder(recorder)
    , layout(layout)
    , options(std::move(options))
    , onChange(std::move(onChange))
    , onCancel(std::move(onCancel))
    , cap(new Cap)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    cap->setToolTip(shortcutFieldText::hint());
    cap->setAccessibleDescription(localizedText(QStringLiteral("Press, then press the new shortcut.")));
    connect(cap, &QAbstractButton::clicked, this, &ShortcutField::toggle);
    row->addWidget(cap, 0, Qt::AlignVCenter);
    if (this->options.showsChange) {
        change = new StyledButton(QuietButton{}, QString());
        connect(change, &QAbstractButton::clicked, this, &ShortcutField::toggle);
        row->addWidget(change, 0, Qt::AlignVCenter);
    }
    connect(&recorder, &ShortcutRecorder::activeIDChanged, this, &ShortcutField::refresh);
    connect(&recorder, &ShortcutRecorder::heldChanged, this, &ShortcutField::refresh);
    refresh();
}

ShortcutField::~ShortcutField()
{
    letGo();
}

void ShortcutField::setValue(const std::optional<Shortcut>& value)
{
    if (shown == value)
        return;
    shown = value;
    refresh();
}

QAbstractButton* ShortcutField::capButton() const
{
    return cap;
}

QString ShortcutField::capText() const
{
    return shortcutFieldText::cap(isRecording(), recorder.held(), shown, layout);
}

void ShortcutField::toggle()
{
    recorder.toggle(fieldID, onChange, onCancel);
}

void ShortcutField::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    recorder.hoveredID = fieldID;
}

void ShortcutField::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (recorder.hoveredID == fieldID)
        recorder.hoveredID.reset();
}

void ShortcutField::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    letGo();
}

void ShortcutField::letGo()
{
    if (isRecording())
        recorder.cancel();
    if (recorder.hoveredID == fieldID)
        recorder.hoveredID.reset();
}

void ShortcutField::refresh()
{
    const bool recording = isRecording();
    cap->display(capText(), recording);
    cap->setAccessibleName(shortcutFieldText::accessibleName(options.label, shown, layout));
    if (change)
        change->setText(shortcutFieldText::toggleTitle(recording));
}

} // namespace quorvel
