// Journeys: the real main window on a real store in a temporary data folder, driven only by the
// input a person gives. Widgets are found by what a person sees (their text, tooltip, accessible
// name or window title); they are clicked and typed into with QTest; a modal dialog, message box
// or pop-up menu is answered once it shows, by the same clicks and keys. A journey never calls a
// handler or a setter of the program: what it learns, it reads from the window or the store.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>

#include "platform/Environment.h"
#include "platform/ModalHost.h"
#include "store/Clock.h"
#include "store/RecordStore.h"
#include "store/RegistryValues.h"
#include "support/QtPrinters.h"

class QAbstractButton;
class QComboBox;
class QMenu;
class QTimer;

namespace zel {
class CMainDlg;
}

namespace zel::journey {

// What a person may look for a widget by: its own text (a button's, a label's, a check box's),
// its tooltip, its accessible name, or its window title. Only visible widgets count.
QWidget* FindWidget(QWidget* root, const QString& what);
// The same, of a given kind; fails the test and returns nullptr when there is none.
template <class T>
T* Find(QWidget* root, const QString& what);
// Every visible widget of a kind under root, in the order Qt made them.
template <class T>
QList<T*> All(QWidget* root);

// A left click in the middle of the widget (or at pos), as a mouse gives it.
void Click(QWidget* w, QPoint pos = {});
void DoubleClick(QWidget* w, QPoint pos = {});
// A press, held, and released later: a long press.
void PressAndHold(QWidget* w, QPoint pos, int ms);
// Puts the focus into the widget as a click does, then types text key by key.
void Type(QWidget* w, const QString& text);
// One key press (and its release) to the widget that has the focus in w's window, or to w.
void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
// Selects all of a line field (Ctrl+A) and types text over it.
void Retype(QWidget* w, const QString& text);
// Opens a drop-down with a click (on its arrow, when the box takes typing) and clicks its item;
// fails when there is no such item.
void Pick(QComboBox* box, const QString& item);
// Opens a drop-down with a click and goes to the item with the arrow keys, then Enter: for the
// narrow styled boxes (ratings, intensity), whose drop-down a synthetic click does not reach.
void PickByKeys(QComboBox* box, const QString& item);
// Clicks a tab of the main window's tab strip.
void ClickTab(CMainDlg& main, int tab);
// The text a pop-up menu or modal window shows for an item, without the & of its shortcut.
QString Plain(QString text);

// What the screen shows of the widget now, as last drawn: not drawn anew for the look (a
// stale picture stays stale). Null when its window is not on the screen.
QImage OnScreen(QWidget* w);

// Waits (spinning the event loop) until done() is true or ms have passed; the result of done().
bool WaitFor(const std::function<bool()>& done, int ms = 5000);

// The main window started as the program starts it: the store, the settings file and the
// goals file in a temporary data folder; the clock at 2026-03-14 09:30 unless a test sets it
// before Start(). Modal dialogs are shown for real; a journey answers each one with Answer()
// before the input that opens it.
class Journey : public ::testing::Test {
protected:
    static inline const QDate kToday{2026, 3, 14};

    Journey();
    ~Journey() override;

    // Before Start(): opens the data folder's store, hands it to fill and closes it again, as
    // an earlier run of the program would have left it.
    void Prepare(const std::function<void(RecordStore&)>& fill);
    // Starts the program: with seenNotices, the first-start notices were seen before.
    void Start(bool seenNotices = true);
    // Ends the program as Exit does and closes the store; the files stay for a new Start().
    void Stop();

    // The next modal window (dialog, message box) or pop-up menu that shows is handed to act,
    // which must close it as a person would. Answers are used in the order given.
    void Answer(std::function<void(QWidget*)> act);
    // The next message box: its text is added to messages, then its OK is clicked.
    void AcknowledgeMessage();
    // The next window is a pop-up menu: clicks its item of that text.
    void AnswerMenu(const QString& item);
    // Clicks the "Menu" of the command bar and then its item.
    void ChooseFromMenu(const QString& item);
    // Clicks a button of the current page's toolbar, found by its tooltip.
    void ClickToolbar(const QString& toolTip);
    // True when every answer given was used; it fails the test otherwise.
    bool AllAnswered();

    CMainDlg& Main() { return *main_; }
    RecordStore& Store() { return *store_; }
    RegistryValues& Settings() { return *registry_; }
    FixedClock& Clock() { return clock_; }
    QString DataDir() const;
    QString DocumentsDir() const;

    // The texts of the message boxes acknowledged so far, in order.
    QStringList messages;
    // The window titles of the modal windows answered so far, in order (pop-up menus have none).
    // Each must be the program's name or a title of the window's own.
    QStringList titles;

private:
    void Poll();

    QTemporaryDir dir_;
    FixedClock clock_;
    WidgetModalHost host_;
    std::unique_ptr<RegistryValues> registry_;
    std::unique_ptr<RecordStore> store_;
    std::unique_ptr<Environment> env_;
    std::unique_ptr<CMainDlg> main_;
    std::deque<std::function<void(QWidget*)>> answers_;
    QPointer<QWidget> lastAnswered_;
    QList<QWidget*> busy_;
    QTimer* poll_ = nullptr;
};

// Clicks the button of a modal window that shows this text ("OK", "Cancel", "Yes" ...).
void ClickButton(QWidget* window, const QString& text);
// Closes a window with its close box.
void CloseBox(QWidget* window);

template <class T>
T* Find(QWidget* root, const QString& what) {
    QWidget* w = FindWidget(root, what);
    T* typed = qobject_cast<T*>(w);
    if (!typed)
        ADD_FAILURE() << "no " << T::staticMetaObject.className() << " \"" << what.toStdString()
                      << "\" in " << (root ? root->windowTitle().toStdString() : "nothing");
    return typed;
}

template <class T>
QList<T*> All(QWidget* root) {
    QList<T*> shown;
    for (T* w : root->findChildren<T*>())
        if (w->isVisibleTo(root))
            shown << w;
    return shown;
}

}  // namespace zel::journey
