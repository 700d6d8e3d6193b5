// A page of the main window: a modeless child dialog, created once and then only shown or
// hidden. Each data page keeps its own current date. A page loads its data when it is created,
// but makes its controls only at its first show (or when one of them is first asked for): the
// start shows the today page without building the controls of the pages behind it.
#pragma once

#include <QDate>

#include "platform/CDialogBase.h"

class QPlainTextEdit;
class QRect;

namespace zel {

class IMainWindow;

class CPage : public CDialogBase {
    Q_OBJECT
public:
    CPage(Environment& env, IMainWindow& main, QWidget* parent);

    IMainWindow& Main() const { return main_; }

    // Stores the date, shows it and loads that day (data pages); the calendar takes its month.
    // Does not share the date with other pages.
    virtual void SetPageDate(const QDate&) {}
    // How the main window moves a page: notes the date, then SetPageDate.
    void GiveDate(const QDate& date) {
        givenDate_ = date;
        SetPageDate(date);
    }
    // The date the main window gave last; null when it never gave one.
    const QDate& GivenDate() const { return givenDate_; }
    // Shows the current day again from the databases.
    virtual void RefreshPage() {}
    // Reloads for a new current user: creates missing databases and shows the page's own
    // current date (a user change moves no page to another day).
    virtual void ReloadPage() {}
    // A command of the page's toolbar.
    virtual void OnCommand(int) {}

    void setVisible(bool visible) override;

protected:
    // Makes the page's controls and shows in them what the page holds; runs once.
    virtual void CreateControls() {}
    // The accessors of controls call it: what is asked for exists.
    void EnsureControls() const;
    bool ControlsMade() const { return controlsMade_; }

    // The notes field of a data page at rect: its scroll bar always shown, Tab moving on, and
    // its events passed to the page's eventFilter (where the placeholder goes on focus).
    QPlainTextEdit* MakeNotesEdit(const QRect& rect);

    // Enter and Escape do not end a page.
    void OnOK() override {}
    void OnCancel() override {}

private:
    IMainWindow& main_;
    QDate givenDate_;
    mutable bool controlsMade_ = false;
};

}  // namespace zel
