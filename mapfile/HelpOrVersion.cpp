/*
 * Scans command-line words in one pass without parsing options, and separately wraps text in
 * German quotation marks.
 */
#include "HelpOrVersion.h"

using namespace Qt::StringLiterals;

namespace irrgarten {

AskedFor helpOrVersion(const QStringList& words)
{
    bool version = false;
    for (const QString& word : words) {
        if (word == u"--")
            break;
        if (word == u"--help" || word == u"-h")
            return AskedFor::Help;
        // Only remembered, not returned, because a later help word still wins: "--version -h"
        // gives Help.
        version = version || word == u"--version";
    }
    return version ? AskedFor::Version : AskedFor::Nothing;
}

QString quoted(const QString& text)
{
    return u"„"_s + text + u"“"_s;
}

} // namespace irrgarten
