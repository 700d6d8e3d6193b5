// The choose-workout dialog (template 189) of the calendar: a sorted list of up to three
// workout kinds, OK and Cancel. The result is the selected text after OK, else empty.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "platform/CDialogBase.h"

class QListWidget;

namespace zel {

class CSelectWorkoutDlg : public CDialogBase {
    Q_OBJECT
public:
    static constexpr int kTemplate = 189;
    static constexpr int kCtlList = 1028;

    // Empty options are left out.
    CSelectWorkoutDlg(Environment& env, const std::array<QString, 3>& options, QWidget* parent);

    // Empty after Cancel, or OK with nothing selected.
    const QString& Result() const { return result_; }
    QStringList ShownItems() const;
    bool Select(const QString& text);
    QListWidget* List() const { return list_; }

    void PrepareUnattended() override;

protected:
    void OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    std::array<QString, 3> options_;
    QString result_;
    QListWidget* list_;
};

}  // namespace zel
