#pragma once

#include <QWidget>

#include <functional>

namespace quorvel {

class SwitchRow;

// The private-details card: one switch for covering e-mail addresses, keys, card and bank
// account numbers in screenshots. The host owns the value and hands its two ends in.
class PrivateDetailsGroup final : public QWidget {
    Q_OBJECT
public:
    struct Binding {
        std::function<bool()> read;
        std::function<void(bool on)> write;
    };

    explicit PrivateDetailsGroup(Binding on, QWidget* parent = nullptr);

    SwitchRow* privateDetailsSwitch() const { return toggle; }
    // The host's value changed elsewhere: the switch shows it.
    void refresh();

private:
    Binding on;
    SwitchRow* toggle;
};

} // namespace quorvel
