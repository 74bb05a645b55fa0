#pragma once

#include "FileCommands.h"

#include <QStringList>

#include <deque>
#include <optional>
#include <stdexcept>
#include <utility>

namespace irrgarten::testing {

using namespace Qt::StringLiterals;

/// Answers the dialogs from queues and records every call, so a test compares the whole
/// conversation. A call with nothing scripted answers "cancel" / "Nein" and still shows in the
/// log, so an unscripted ScriptedUi is also the silent one a window test needs.
class ScriptedUi : public FileUi {
public:
    /// A dialog answer of kCancel cancels the dialog.
    static inline const QString kCancel;
    /// What a dialog throws while dialogsThrow is set, as a broken platform dialog would.
    static inline const char* const kDialogFailure = "Dialog nicht verfügbar";

    QStringList openAnswers;
    QStringList saveAnswers;
    std::deque<bool> overwriteAnswers;
    bool dialogsThrow = false;

    std::optional<QString> chooseOpenFile() override
    {
        mLog << u"open dialog"_s;
        throwIfAsked();
        return takeName(openAnswers);
    }
    std::optional<QString> chooseSaveFile() override
    {
        mLog << u"save dialog"_s;
        throwIfAsked();
        return takeName(saveAnswers);
    }
    bool confirmOverwrite(const QString& question) override
    {
        mLog << u"question: "_s + question;
        if (overwriteAnswers.empty())
            return false;
        const bool yes = overwriteAnswers.front();
        overwriteAnswers.pop_front();
        return yes;
    }
    using FileUi::showError;
    /// Logs the message; the cause goes to causes(), so the log reads as the boxes' texts.
    void showError(const QString& message, const QString& cause) override
    {
        mLog << u"error: "_s + message;
        mCauses << cause;
    }

    /// Logs the message as "information: " and the message.
    void showInformation(const QString& message) override { mLog << u"information: "_s + message; }

    /// The causes of every error box so far, in order (an empty one where none was given).
    const QStringList& causes() const { return mCauses; }

    /// The log entry of the overwrite question for fileName.
    static QString questionEntry(const QString& fileName)
    {
        return u"question: "_s + FileCommands::overwriteQuestion(fileName);
    }

    /// The calls since the previous takeLog.
    const QStringList& log() const { return mLog; }
    /// The calls since the previous takeLog, which start the next record.
    QStringList takeLog() { return std::exchange(mLog, {}); }
    /// The messages of the error boxes since the previous takeLog.
    QStringList errors() const
    {
        QStringList messages;
        for (const QString& entry : mLog)
            if (entry.startsWith(u"error: "_s))
                messages << entry.mid(7);
        return messages;
    }

private:
    void throwIfAsked() const
    {
        if (dialogsThrow)
            throw std::runtime_error(kDialogFailure);
    }

    // Null strings stand for "cancel" because std::optional<QString> in a container trips a
    // false maybe-uninitialized warning in g++ 12.
    static std::optional<QString> takeName(QStringList& queue)
    {
        const QString name = queue.isEmpty() ? QString() : queue.takeFirst();
        if (name.isNull())
            return std::nullopt;
        return name;
    }

    QStringList mLog;
    QStringList mCauses;
};

} // namespace irrgarten::testing
