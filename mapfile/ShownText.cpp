#include "ShownText.h"

#include "CellKind.h"

#include <QStringDecoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace irrgarten {

namespace {

/// The length of the valid UTF-8 sequence at bytes[i], 0 when none starts there (overlong
/// forms, surrogates and code points past U+10FFFF are not valid).
int utf8SequenceLength(QByteArrayView bytes, qsizetype i)
{
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned lead = at(i);
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned low = 0x80; // the range of the second byte; later ones are always 80 to BF
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return 0;
    }
    if (i + length > bytes.size() || at(i + 1) < low || at(i + 1) > high)
        return 0;
    for (int k = 2; k < length; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF)
            return 0;
    return length;
}

/// Whether name[i] stands for a byte that was not UTF-8: a lone low surrogate of that range
/// (in a valid name every surrogate is half of a pair).
bool isKeptByte(const QString& name, qsizetype i)
{
    const char16_t c = name[i].unicode();
    return c >= 0xDC80 && c <= 0xDCFF && (i == 0 || !name[i - 1].isHighSurrogate());
}

QString hexByte(unsigned byte)
{
    return u"\\x%1"_s.arg(byte, 2, 16, QChar(u'0'));
}

/// The first line of a text as the editor splits lines: up to CR, LF or NUL.
std::string_view firstLine(std::string_view bytes)
{
    return bytes.substr(0, bytes.find_first_of(std::string_view("\r\n\0", 3)));
}

/// How many characters of a line the message about a file that is no map shows.
constexpr qsizetype kShownCharacters = 40;

/// The line decoded as decodeArgument decodes a name, cut after kShownCharacters characters
/// (a byte that is not UTF-8 counts as one) with "…". A linker map or a minified source map
/// may have a first line of megabytes: only its start is decoded.
QString shortened(std::string_view line)
{
    // A character takes at most four bytes: these hold every character shown.
    const QByteArray head(line.data(), qsizetype(std::min<std::size_t>(line.size(), 4 * kShownCharacters)));
    const QString text = decodeArgument(head.constData()); // the line holds no NUL
    qsizetype end = 0;
    for (qsizetype shown = 0; end < text.size() && shown < kShownCharacters; ++shown)
        end += text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate() ? 2 : 1;
    return end < text.size() || head.size() < qsizetype(line.size()) ? text.left(end) + u'…' : text;
}


} // namespace

QString decodeArgument(const char* argument)
{
    const QByteArrayView bytes(argument);
    // Not QString::fromUtf8: it drops a leading U+FEFF, and the name would name another file.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    QString text = decoder(bytes);
    if (!decoder.hasError())
        return text;
    text.clear();
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = utf8SequenceLength(bytes, i);
        if (length == 0) {
            text.append(QChar(char16_t(0xDC00 + static_cast<unsigned char>(bytes[i]))));
            ++i;
        } else {
            text.append(decoder(bytes.sliced(i, length)));
            i += length;
        }
    }
    return text;
}

bool isUtf8Name(const QString& name)
{
    for (qsizetype i = 0; i < name.size(); ++i)
        if (isKeptByte(name, i))
            return false;
    return true;
}

QByteArray nameBytes(const QString& name)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (isKeptByte(name, i)) {
            bytes.append(char(name[i].unicode() - 0xDC00));
        } else {
            const qsizetype length = name[i].isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
            bytes.append(QStringView(name).sliced(i, length).toUtf8());
            i += length - 1;
        }
    }
    return bytes;
}

QString escapedText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\\')
            shown += u"\\\\"_s;
        else if (c < 0x20 || c == 0x7F)
            shown += hexByte(c);
        else if (c >= 0x80 && c <= 0x9F) // C1 controls: their two bytes C2 80 to C2 9F
            shown += hexByte(0xC2) + hexByte(c);
        else if (isKeptByte(text, i))
            shown += hexByte(c - 0xDC00u);
        else
            shown += text[i];
    }
    return shown;
}

// So little makes a map because the editor reads any file: a map touched by hand still counts.
QString whyNoMap(std::string_view bytes)
{
    if (bytes.empty())
        return u"keine Irrgarten-Karte: die Datei ist leer"_s;
    const std::string_view line = firstLine(bytes);
    if (line.size() == 1 && kindFromDigit(line[0]))
        return {};
    return u"keine Irrgarten-Karte: Zeile 1 ist „"_s + shortened(line) + u"“"_s;
}

} // namespace irrgarten
