// What a data utility (backup, restore, compact, delete all) reports to and asks of its caller:
// the status line, the progress bar, message boxes, confirmations and the pages of the main
// window. The utilities dialog shows them; a test or a command-line tool records them.
//
// The bar's state lives here, so that every caller advances it the same way: StepIt adds the
// step to the position, which stops at the top of the range. Each change calls Changed(), which
// a window uses to repaint at once.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <deque>

namespace zel {

class UtilityHost {
public:
    virtual ~UtilityHost() = default;

    void SetStatus(const QString& text);
    void SetRange(int lower, int upper);
    void SetPos(int pos);
    void SetStep(int step) { step_ = step; }
    void StepIt();

    const QString& Status() const { return status_; }
    int Lower() const { return lower_; }
    int Upper() const { return upper_; }
    int Pos() const { return pos_; }
    int Step() const { return step_; }

    // A message box with an OK button.
    virtual void Message(const QString& text) = 0;
    // The confirm dialog with the text; in require-yes mode true only when "yes" was typed.
    virtual bool Confirm(const QString& text, bool requireYes) = 0;
    // The main window's pages: moved to a date (and back to the current day), or reloaded from
    // the databases after their records changed.
    virtual void MovePagesTo(const QDate& date) { (void)date; }
    virtual void MovePagesToNow() {}
    virtual void ReloadPages() {}
    // The local time that dates the safety copies.
    virtual QDateTime Now() const { return QDateTime::currentDateTime(); }

protected:
    // The status or the bar changed.
    virtual void Changed() {}

private:
    QString status_;
    int lower_ = 0;
    int upper_ = 100;
    int pos_ = 0;
    int step_ = 10;
};

// Records everything and answers confirmations from a list (none left: cancel). For tests and a
// command-line tool.
class RecordingHost : public UtilityHost {
public:
    void Message(const QString& text) override;
    bool Confirm(const QString& text, bool requireYes) override;
    void MovePagesTo(const QDate& date) override;
    void MovePagesToNow() override;
    void ReloadPages() override;
    QDateTime Now() const override { return now.isValid() ? now : UtilityHost::Now(); }

    // A confirm dialog answered with OK and the typed text ("" when not require-yes), or Cancel.
    void AnswerOk(const QString& typed = QString()) { answers_.push_back({true, typed}); }
    void AnswerCancel() { answers_.push_back({false, QString()}); }

    QStringList messages;
    QStringList confirmations;  // the texts asked
    QStringList statuses;       // every status set, in order
    QStringList events;         // "status: ...", "pos: N", "message: ...", "pages: ..."
    int reloads = 0;
    QDateTime now;  // invalid: the system clock

protected:
    void Changed() override;

private:
    struct AnswerItem {
        bool ok;
        QString typed;
    };
    std::deque<AnswerItem> answers_;
    QString lastStatus_;
    int lastPos_ = -1;
};

}  // namespace zel
