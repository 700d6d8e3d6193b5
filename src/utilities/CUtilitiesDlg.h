// The utilities dialog (template 198): seven image buttons, the status line and the progress
// bar. Each button runs one operation of the utilities' record files to its end inside the
// click; the dialog only shows what they report. A completed delete all asks the main window to
// end the program (EndsProgram()); a compact or an export leaves the pages alone while it runs
// and asks for them to come to the current day afterwards (PagesToToday()).
#pragma once

#include <QString>

#include "platform/CDialogBase.h"
#include "utilities/UtilityHost.h"

class QLineEdit;
class QProgressBar;

namespace zel {

class CImageButton;
class IMainWindow;

class CUtilitiesDlg : public CDialogBase {
    Q_OBJECT
public:
    static constexpr int kTemplate = 198;
    static constexpr int kCtlHelp = 1002;
    static constexpr int kCtlBackup = 1091;
    static constexpr int kCtlRestore = 1036;
    static constexpr int kCtlCompact = 1004;
    static constexpr int kCtlExport = 1086;
    static constexpr int kCtlDelete = 1030;
    static constexpr int kCtlImport = 1120;
    static constexpr int kCtlStatus = 1093;
    static constexpr int kCtlProgress = 1092;

    CUtilitiesDlg(Environment& env, IMainWindow& main, QWidget* parent);
    ~CUtilitiesDlg() override;

    // The buttons, as the user presses them.
    void OnHelp();
    void OnBackup();
    void OnRestore();
    void OnCompact();
    void OnDelete();
    void OnExport();
    void OnImport();

    // The help text, ending with the guide's address from the settings.
    QString HelpText() const;
    // The status member, as the status line shows it.
    const QString& Status() const { return status_; }
    QLineEdit* StatusLine() const { return statusLine_; }
    QProgressBar* ProgressBar() const { return progress_; }
    CImageButton* Button(int id) const;
    // True after delete all: the program is to end.
    bool EndsProgram() const { return endsProgram_; }
    // True after a compact or an export: the pages are to come to the current day once the
    // dialog has closed (MovePagesToTodayAsShown of the main window).
    bool PagesToToday() const { return pagesToToday_; }
    // How many times the status line and the bar were painted during operations.
    int Repaints() const { return repaints_; }

private:
    class Host;
    friend class Host;
    void ShowState();

    IMainWindow& main_;
    QString status_;
    QLineEdit* statusLine_;
    QProgressBar* progress_;
    std::unique_ptr<Host> host_;
    bool endsProgram_ = false;
    bool pagesToToday_ = false;
    int repaints_ = 0;
};

}  // namespace zel
