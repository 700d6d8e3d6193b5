/*
 * Turns an operation's status, messages and progress into text on the error device and reads
 * answers from the input device. Changed() compares the host's status and position with what was
 * last written and prints or redraws only what differs. The bar stays on the screen as an
 * unfinished line, so other output calls ClearBar() first. A command ends with Finish() or, after
 * a failure, with Fail().
 */
#include "cli/TerminalHost.h"

namespace zel {

TerminalHost::TerminalHost(QIODevice& err, QIODevice& in, Mode mode)
    : err_(err), in_(in), mode_(mode) {}

void TerminalHost::Write(const QString& text) {
    err_.write(text.toLocal8Bit());
}

void TerminalHost::Line(const QString& text) {
    if (mode_.quiet) {
        held_ << text;
        return;
    }
    ClearBar();
    Write(text + QLatin1Char('\n'));
}

void TerminalHost::Message(const QString& text) {
    messages_ << text;
    Line(text);
}

bool TerminalHost::Confirm(const QString& text, bool requireYes) {
    if (mode_.answerYes)
        return true;
    // A question is always asked aloud, quiet or not: nobody answers what they cannot see.
    ClearBar();
    Write(text + QLatin1Char('\n') +
          (requireYes ? QStringLiteral("Type yes to go on: ") : QStringLiteral("Go on? [y/N] ")));
    QByteArray answer;
    char c = 0;
    // Reading stops at a line end or when the input gives no more; an empty answer counts as no.
    while (in_.getChar(&c) && c != '\n')
        answer += c;
    const QString typed = QString::fromLocal8Bit(answer).trimmed();
    if (mode_.echoAnswer)
        Write(typed + QLatin1Char('\n'));
    if (requireYes)
        return typed == QLatin1String("yes");
    return typed.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0 ||
           typed.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

void TerminalHost::Changed() {
    if (Status() != shownStatus_) {
        // An empty status is remembered too, so the same text after it gets a new line.
        shownStatus_ = Status();
        if (!shownStatus_.isEmpty())
            Line(shownStatus_);
    }
    if (mode_.bar && !mode_.quiet)
        DrawBar();
}

void TerminalHost::DrawBar() {
    const int range = Upper() - Lower();
    // A bar at its start says nothing: the operation has not begun or has been reset.
    if (range <= 0 || Pos() <= Lower()) {
        ClearBar();
        return;
    }
    // Both divisions round down: position 3 of 7 gives 12 marks and 42 percent.
    const int filled = (Pos() - Lower()) * kBarWidth / range;
    const int percent = (Pos() - Lower()) * 100 / range;
    const QString bar = QStringLiteral("\r[") + QString(filled, QLatin1Char('#')) +
                        QString(kBarWidth - filled, QLatin1Char(' ')) +
                        QStringLiteral("] %1%").arg(percent, 3);
    // Steps that change nothing on the screen are not drawn again.
    if (barShown_ && bar == shownBar_)
        return;
    Write(bar);
    shownBar_ = bar;
    barShown_ = true;
}

void TerminalHost::ClearBar() {
    if (!barShown_)
        return;
    // The bar takes 37 columns: two brackets, 30 marks, a space, three digits and the percent
    // sign.
    Write(QLatin1Char('\r') + QString(kBarWidth + 7, QLatin1Char(' ')) + QLatin1Char('\r'));
    barShown_ = false;
}

void TerminalHost::Finish() {
    ClearBar();
}

void TerminalHost::Fail() {
    if (mode_.quiet) {
        for (const QString& line : held_)
            Write(line + QLatin1Char('\n'));
        // Emptied so that a second call does not write the lines again.
        held_.clear();
    }
    Finish();
}

}  // namespace zel
