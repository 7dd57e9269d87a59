#pragma once

#include "model/settings/capture_choices.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace quorvel {

class Defaults;

using BoolDictionary = QMap<QString, bool>;
using IntDictionary = QMap<QString, qint64>;

// What the defaults store gives for a dictionary, typed: nothing as soon as one value is
// not of the wanted type.
std::optional<BoolDictionary> boolDictionary(const QVariantMap& dictionary);
std::optional<IntDictionary> intDictionary(const QVariantMap& dictionary);

// The distinct characters of a text, whole characters rather than code units: "é" made
// of two code points counts once.
QSet<QString> distinctCharacters(const QString& text);

// The sound of recordings: "recordingSound" when it holds one of its raw values, else
// the older switch "includeSystemAudio" (on meant the microphone). Writes nothing.
RecordingSound readRecordingSound(const Defaults& store);

} // namespace quorvel
