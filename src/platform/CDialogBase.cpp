#include "platform/CDialogBase.h"

#include "platform/ResourceIds.h"
#include "platform/WheelGuard.h"

namespace zel {

CDialogBase::CDialogBase(Environment& env, QWidget* parent) : QDialog(parent), env_(env) {
    InstallWheelGuard();
    // Every window keeps the size of its layout: a maximise button would do nothing.
    setWindowFlags(kFixedWindowFlags);
}

CDialogBase::~CDialogBase() {
    // Taking the dialog down moves the focus out of its controls, and a control that reports
    // leaving (a field's editing finished) must not reach handlers of a dialog already half gone.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

void CDialogBase::InitDialog() {
    if (initialized_)
        return;
    initialized_ = true;
    finished_ = false;
    OnInitDialog();
}

bool CDialogBase::UpdateData(bool save) {
    DataExchange dx(save);
    if (save) {
        DoDataExchange(dx);
    } else {
        FillingGuard guard(filling_);
        DoDataExchange(dx);
    }
    return !dx.Failed();
}

void CDialogBase::OnOK() {
    if (UpdateData(true))
        done(ids::kIdOk);
}

void CDialogBase::OnCancel() {
    done(ids::kIdCancel);
}

void CDialogBase::done(int result) {
    finished_ = true;
    QDialog::done(result);
}

void CDialogBase::showEvent(QShowEvent* event) {
    // A dialog shown without a host still gets its initialisation first.
    InitDialog();
    QDialog::showEvent(event);
}

}  // namespace zel
