// The list editor: adds items to a named list and deletes them. On ZelUserList it edits the
// users: names that cannot be file names are refused, Delete deletes the user with its data, and
// OK offers to make the added user current. It has no Cancel button: Escape and the close box
// close it without the questions of OK.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/CDialogBase.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zel {

class IUserHost;

class CListEditDlg : public CDialogBase {
    Q_OBJECT
public:
    static constexpr int kTemplate = 175;
    static constexpr int kCtlText1 = 1065;
    static constexpr int kCtlText2 = 1066;
    static constexpr int kCtlEdit = 1008;
    static constexpr int kCtlAdd = 1002;
    static constexpr int kCtlList = 1028;
    static constexpr int kCtlDelete = 1030;

    CListEditDlg(Environment& env, const QString& listName, QWidget* parent);

    // Needed on ZelUserList for the make-current prompt and deleting the current user; without
    // it those steps are left out.
    void SetUserHost(IUserHost* users) { users_ = users; }

    const QString& ListName() const { return listName_; }
    // Empty when the dialog opens; each item added; on the user list the current user's display
    // name after the make-current prompt was declined or the editor was cancelled.
    const QString& Result() const { return result_; }
    bool IsUserList() const;

    // The buttons, as the user presses them.
    void OnAdd();
    void OnDelete();
    // The question before a user and their data are deleted.
    static QString DeleteUserQuestion(const QString& name);
    // The texts in the list box, top to bottom.
    QStringList ShownItems() const;

protected:
    void OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillListBox();
    void DeleteUser(const QString& name);

    QString listName_;
    QString result_;
    QString refused_;  // the text Add refused last
    IUserHost* users_ = nullptr;
    QLabel* text1_;
    QLabel* text2_;
    QLineEdit* edit_;
    QListWidget* list_;
};

}  // namespace zel
