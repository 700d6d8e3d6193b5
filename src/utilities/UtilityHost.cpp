/*
 * Keeps the status line and progress bar for a running utility and calls Changed after each
 * update, also when the value is the same. RecordingHost compares with what it last saw, so its
 * lists hold only real changes.
 */
#include "utilities/UtilityHost.h"

#include <algorithm>

namespace zel {

void UtilityHost::SetStatus(const QString& text) {
    status_ = text;
    Changed();
}

void UtilityHost::SetRange(int lower, int upper) {
    lower_ = lower;
    // A top below the bottom is raised to it, since std::clamp needs ordered bounds: SetRange(5,
    // 2) gives 5 to 5.
    upper_ = std::max(lower, upper);
    pos_ = std::clamp(pos_, lower_, upper_);
    Changed();
}

void UtilityHost::SetPos(int pos) {
    pos_ = std::clamp(pos, lower_, upper_);
    Changed();
}

void UtilityHost::StepIt() {
    // At 95 of 100 with step 10 the bar stops at 100.
    pos_ = std::clamp(pos_ + step_, lower_, upper_);
    Changed();
}

void RecordingHost::Message(const QString& text) {
    messages << text;
    events << QStringLiteral("message: ") + text;
}

bool RecordingHost::Confirm(const QString& text, bool requireYes) {
    confirmations << text;
    if (answers_.empty())
        return false;
    const AnswerItem answer = answers_.front();
    answers_.pop_front();
    // The comparison is exact: "Yes" counts as a refusal.
    return answer.ok && (!requireYes || answer.typed == QLatin1String("yes"));
}

void RecordingHost::MovePagesTo(const QDate& date) {
    events << QStringLiteral("pages: ") + date.toString(Qt::ISODate);
}

void RecordingHost::MovePagesToNow() {
    events << QStringLiteral("pages: now");
}

void RecordingHost::ReloadPages() {
    ++reloads;
    events << QStringLiteral("pages: reload");
}

void RecordingHost::Changed() {
    if (Status() != lastStatus_) {
        lastStatus_ = Status();
        statuses << lastStatus_;
        events << QStringLiteral("status: ") + lastStatus_;
    }
    // lastPos_ starts at -1, so a first position of 0 is recorded.
    if (Pos() != lastPos_) {
        lastPos_ = Pos();
        events << QStringLiteral("pos: %1").arg(lastPos_);
    }
}

}  // namespace zel
