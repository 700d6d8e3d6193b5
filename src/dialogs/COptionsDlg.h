// "Options": six check boxes over six settings, written together on OK. PullLast and AsOne are
// stored inverted (the option is on unless the value is 1). The "fill in" box is shown only
// while the "pull in the sets" box is ticked, and counts with its tick when hidden.
#pragma once

#include "platform/CDialogBase.h"

namespace zel {

class WrapCheckBox;

class COptionsDlg : public CDialogBase {
    Q_OBJECT
public:
    static constexpr int kTemplate = 194;
    static constexpr int kCtlPullLast = 1126;
    static constexpr int kCtlPullWt = 1037;
    static constexpr int kCtlFillIn = 1124;
    static constexpr int kCtlCkDate = 1123;
    static constexpr int kCtlAsOne = 1127;
    static constexpr int kCtlShowBox = 1125;

    COptionsDlg(Environment& env, QWidget* parent);

    WrapCheckBox* Box(int control) const;

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    void OnPullWtClicked(bool ticked);

    WrapCheckBox* pullLast_;
    WrapCheckBox* pullWt_;
    WrapCheckBox* fillIn_;
    WrapCheckBox* ckDate_;
    WrapCheckBox* asOne_;
    WrapCheckBox* showBox_;
};

}  // namespace zel
