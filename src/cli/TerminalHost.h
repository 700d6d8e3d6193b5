// The utilities' host for zelmora-cli: the status line, messages and confirmations on standard
// error and input, so that a command reports exactly what the utilities dialog shows.
//
// Every new status and every message is a line of its own. With a bar (standard error is a
// terminal) the progress is drawn under them as one line redrawn in place; without one (a pipe,
// a log, cron) only the lines are written. Quiet keeps everything back and writes it out only
// when the command fails (Fail()).
#pragma once

#include <QIODevice>
#include <QStringList>

#include "utilities/UtilityHost.h"

namespace zel {

class TerminalHost : public UtilityHost {
public:
    struct Mode {
        bool bar = false;         // draw a progress bar
        bool echoAnswer = false;  // write the answer read after the question (not typed)
        bool quiet = false;       // hold every line back until Fail()
        bool answerYes = false;   // confirm without asking
    };

    // err and in must outlive the host; in is read only when a question is asked.
    TerminalHost(QIODevice& err, QIODevice& in, Mode mode);

    void Message(const QString& text) override;
    bool Confirm(const QString& text, bool requireYes) override;

    // The operation's messages so far, in order, shown or held back.
    const QStringList& Messages() const { return messages_; }

    // A line of the command's own (what went wrong before an operation could start ...).
    void Line(const QString& text);
    // The command has ended: the bar is taken off the screen.
    void Finish();
    // The command failed: the lines held back by quiet are written, then Finish().
    void Fail();

    static constexpr int kBarWidth = 30;

protected:
    void Changed() override;

private:
    void Write(const QString& text);
    void ClearBar();
    void DrawBar();

    QIODevice& err_;
    QIODevice& in_;
    Mode mode_;
    QStringList held_;
    QStringList messages_;
    QString shownStatus_;
    QString shownBar_;
    bool barShown_ = false;
};

}  // namespace zel
