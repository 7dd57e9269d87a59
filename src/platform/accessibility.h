#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <variant>

namespace quorvel {

// One element of another application's accessibility tree (or the application itself).
// Cheap to copy; copies refer to the same element and share its messaging time-out.
class AXElement {
public:
    // What a backend keeps for one element it handed out.
    class Handle {
    public:
        virtual ~Handle() = default;
        virtual bool sameElement(const Handle& other) const = 0;

        // Unset until someone sets it: the system-wide time-out then applies.
        std::atomic<std::chrono::milliseconds::rep> messagingTimeout{-1};
    };

    AXElement() = default;
    explicit AXElement(std::shared_ptr<Handle> handle)
        : shared(std::move(handle))
    {
    }

    bool isNull() const { return !shared; }
    Handle* handle() const { return shared.get(); }

    // The same element of the same application, however it was reached.
    friend bool operator==(const AXElement& a, const AXElement& b);

private:
    std::shared_ptr<Handle> shared;
};

// A run of characters of a text: where it starts and how many it holds.
struct AXTextRange {
    qint64 location = 0;
    qint64 length = 0;
    bool operator==(const AXTextRange&) const = default;
};

// An attribute's value: a flag, a number, a text, a position, a size, a rectangle, a text
// range, one element or a list of elements.
using AXValue = std::variant<bool, double, QString, QPointF, QSizeF, QRectF, AXTextRange, AXElement, QList<AXElement>>;

// The accessibility interface of other applications. Every message waits for the
// application's answer at most the element's messaging time-out; a message that is not
// answered in time fails like any other. Safe to call from any thread.
class Accessibility {
public:
    // How long an element waits for an answer while no time-out was set on it.
    static constexpr std::chrono::milliseconds systemMessagingTimeout{6000};

    virtual ~Accessibility() = default;

    // Whether the user trusts this application to use the interface; never asks.
    virtual bool isProcessTrusted() const = 0;
    // The element of the application with this process identifier.
    virtual AXElement applicationElement(qint32 processIdentifier) = 0;

    // Nothing when the element has no such attribute, is gone, or did not answer.
    virtual std::optional<AXValue> attribute(const AXElement& element, const QString& name) = 0;
    // False when the application refused the value or did not answer.
    virtual bool setAttribute(const AXElement& element, const QString& name, const AXValue& value) = 0;
    // An attribute that needs an argument ("AXBoundsForRange" of an AXTextRange gives a
    // QRectF); nothing on any failure.
    virtual std::optional<AXValue> parameterizedAttribute(const AXElement& element, const QString& name,
                                                          const AXValue& parameter) = 0;
    // Performs a named action ("AXRaise", "AXPress"); false when refused or unanswered.
    virtual bool performAction(const AXElement& element, const QString& action) = 0;

    // The element that stands for the whole desktop: its hit test reaches every application.
    virtual AXElement systemWideElement() = 0;
    // The deepest element under `point` (accessibility coordinates) within `root`'s reach;
    // nothing when none is there or the application did not answer.
    virtual std::optional<AXElement> elementAtPosition(const AXElement& root, QPointF point) = 0;
    // Whether the application takes a new value of the attribute; false when it did not answer.
    virtual bool isAttributeSettable(const AXElement& element, const QString& name);
    // The process that owns the element; nothing for the system-wide element or a gone one.
    virtual std::optional<qint32> processIdentifier(const AXElement& element) = 0;
    // The elements below `root` whose text can be edited (each text input is one of them),
    // asked in a single message, at most `most` of them; nothing when the application cannot
    // answer that at once.
    virtual std::optional<QList<AXElement>> editableElements(const AXElement& root, int most);

    // Applies to this element (and its copies) only, not to elements reached from it.
    static void setMessagingTimeout(const AXElement& element, std::chrono::milliseconds timeout);
    static std::chrono::milliseconds messagingTimeout(const AXElement& element);
};

} // namespace quorvel
