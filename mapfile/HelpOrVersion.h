#pragma once

#include <QString>
#include <QStringList>

// What both programs' parsers judge alike before any option of their own.
namespace irrgarten {

/// What a call asks for before anything else.
enum class AskedFor { Nothing, Help, Version };

/// Whether the words (the program's name left out) ask for help or the version before the
/// first "--": "-h" or "--help" (wins) and "--version", each counted only spelled so, but
/// anywhere, also where an option would take it as its value.
AskedFor helpOrVersion(const QStringList& words);

/// A word as a message quotes it: „word“.
QString quoted(const QString& text);

} // namespace irrgarten
