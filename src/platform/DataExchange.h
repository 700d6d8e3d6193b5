// Moves values between a dialog's members and its controls, in either direction.
// Pushing members to the controls runs under the dialog's filling guard, so the change
// notifications that filling causes are ignored and never trigger a save.
#pragma once

#include <QString>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QSpinBox;
class QTextEdit;

namespace zel {

class DataExchange {
public:
    explicit DataExchange(bool saveAndValidate) : save_(saveAndValidate) {}
    // True: controls to members; false: members to controls.
    bool SaveAndValidate() const { return save_; }
    // A control whose text does not convert marks the exchange failed; the member keeps its value.
    void Fail() { failed_ = true; }
    bool Failed() const { return failed_; }

private:
    bool save_;
    bool failed_ = false;
};

void DdxText(DataExchange& dx, QLineEdit* edit, QString& value);
void DdxText(DataExchange& dx, QPlainTextEdit* edit, QString& value);
void DdxText(DataExchange& dx, QLabel* label, QString& value);
void DdxText(DataExchange& dx, QComboBox* combo, QString& value);
// A check box's state as 0 or 1.
void DdxCheck(DataExchange& dx, QAbstractButton* box, int& value);
// The selected index, -1 for none.
void DdxCurSel(DataExchange& dx, QComboBox* combo, int& index);
void DdxProgress(DataExchange& dx, QProgressBar* bar, int& value);

// Sets a flag for its lifetime; nests.
class FillingGuard {
public:
    explicit FillingGuard(int& depth) : depth_(depth) { ++depth_; }
    ~FillingGuard() { --depth_; }
    FillingGuard(const FillingGuard&) = delete;
    FillingGuard& operator=(const FillingGuard&) = delete;

private:
    int& depth_;
};

}  // namespace zel
