// "Select a user": every entry of ZelUserList (the two fixed ones included) in a sorted list.
// OK on a user makes it current; "<add new user>" closes without a change. There is no Cancel.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/CDialogBase.h"

class QListWidget;

namespace zel {

class IUserHost;

class CSelectUserDlg : public CDialogBase {
    Q_OBJECT
public:
    static constexpr int kTemplate = 233;
    static constexpr int kCtlList = 1028;

    // users may be null: the choice is then only returned.
    CSelectUserDlg(Environment& env, IUserHost* users, QWidget* parent);

    // The entry chosen with OK; empty until then.
    const QString& Chosen() const { return chosen_; }
    QStringList ShownItems() const;
    // Selects the entry with this text; false when there is none.
    bool Select(const QString& entry);

    // Unattended, "<add new user>" is chosen so that nothing changes.
    void PrepareUnattended() override;

protected:
    void OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override {}

private:
    IUserHost* users_;
    QString chosen_;
    QListWidget* list_;
};

}  // namespace zel
