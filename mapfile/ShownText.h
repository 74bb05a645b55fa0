#pragma once

#include <QByteArray>
#include <QString>

#include <string_view>

// Text that comes from outside (a name from the command line, a line of a file) as the programs
// show it: every byte kept and none reaching a terminal or a box as a control code.
namespace irrgarten {

/// An argument as the program was given it: decoded from UTF-8 with a leading U+FEFF kept, and
/// each byte that is not part of valid UTF-8 kept as the lone surrogate U+DC00 + byte, so that
/// no byte is lost and such a name never passes for a valid one.
QString decodeArgument(const char* argument);

/// Whether a decoded argument was valid UTF-8 (only such names are read or written).
bool isUtf8Name(const QString& name);

/// The bytes an argument was decoded from.
QByteArray nameBytes(const QString& name);

/// Text as irrgarten-karte shows it, so that a name cannot reach the terminal as control
/// codes: a backslash as `\\`, each control character (U+0000 to U+001F, U+007F, U+0080 to
/// U+009F) as `\xHH` for each byte of its UTF-8, each byte that is not UTF-8 as `\xHH`. Every
/// `\xHH` stands for one byte, so the name's bytes can be read back from what is shown.
QString escapedText(const QString& text);

/// Why bytes are no map, or an empty text when they are taken for one: their first line, as
/// the map reader splits lines (at CR, LF or NUL), is one digit 0 to 3. Else, without a full
/// stop, "keine Irrgarten-Karte: Zeile 1 ist „…“" with the line decoded as decodeArgument does
/// and cut after 40 characters with "…", not escaped (escapedText does that where it is shown);
/// or "keine Irrgarten-Karte: die Datei ist leer".
QString whyNoMap(std::string_view bytes);

} // namespace irrgarten
