// What pages and dialogs may ask of the main window: pages reach each other only through it.
#pragma once

#include <QDate>

namespace zel {

class CPage;
class CurrentUser;

enum class Tab {
    Today = 0,
    UpperBody = 1,
    LowerBody = 2,
    Aerobic = 3,
    Food = 4,
    Reports = 5,
    Calendar = 6
};

class IMainWindow {
public:
    virtual ~IMainWindow() = default;

    // Makes tab n current and shows its page; a number outside 1..6 shows the today page.
    virtual void SelectTab(int tab) = 0;
    // The date to the upper-body, lower-body, aerobic and food pages and the calendar's month.
    virtual void SetDateAll(const QDate& date) = 0;
    virtual void SetUpperDate(const QDate& date) = 0;
    virtual void SetLowerDate(const QDate& date) = 0;
    virtual void SetAerobicDate(const QDate& date) = 0;
    // The four data pages show their day again from the databases; the today page, the
    // calendar and the reports redraw.
    virtual void RefreshAllPages() = 0;
    // After a user change: the four data pages reload for the new user; the calendar and the
    // reports redraw.
    virtual void ReloadDataPages() = 0;
    virtual void RepaintToday() = 0;
    // After the user changed a page's date and the page loaded that day: with CkDate 1 every
    // page moves; else the other strength page follows a strength page unless AsOne is 1.
    virtual void ShareDate(Tab changedPage, const QDate& date) = 0;
    // Shows the set grid over the pages for one body part (exercise type 1101..1206) of a day.
    virtual void OpenSetGrid(const QDate& day, int exerciseType) = 0;
    // The grid has closed: the strength page of the type's region shows again, and after a
    // save all pages refresh.
    virtual void SetGridClosed(int exerciseType, bool saved) = 0;

    virtual const CurrentUser& User() const = 0;
    // The page of a tab; nullptr before the pages are loaded.
    virtual CPage* Page(Tab tab) const = 0;
};

}  // namespace zel
