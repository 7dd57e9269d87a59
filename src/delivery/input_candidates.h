#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

namespace quorvel::InputFinder {

// One text input met in a window's accessibility tree.
struct InputCandidate {
    QString role; // empty when it could not be read
    QRectF frame; // accessibility coordinates
    QString label; // see `label` in message_box_search.h
    int webDepth = 0; // web areas between the window and the input; 0 for native controls

    // Exact: frames compare without tolerance.
    friend bool operator==(const InputCandidate& a, const InputCandidate& b);
};

// Whether a label names a search-like field (searching, filtering, addresses, titles).
bool looksLikeSearch(const QString& label);
// Whether a label names a message box; never for a search-like label.
bool looksLikeMessageBox(const QString& label);

// Which of the candidates of one window, in the order the walk met them, is its message
// box; nothing when no candidate is a clear choice.
std::optional<qsizetype> pickBest(const QList<InputCandidate>& candidates, const QRectF& windowFrame);

} // namespace quorvel::InputFinder
