/*
 * Each function copies one value between a control and a member, in the direction the DataExchange
 * object carries, so a dialog lists its fields once for both loading and saving.
 */
#include "platform/DataExchange.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>

namespace zel {

// Equal text is not set again, because setText would move the cursor and drop the undo history.
void DdxText(DataExchange& dx, QLineEdit* edit, QString& value) {
    if (dx.SaveAndValidate())
        value = edit->text();
    else if (edit->text() != value)
        edit->setText(value);
}

void DdxText(DataExchange& dx, QPlainTextEdit* edit, QString& value) {
    if (dx.SaveAndValidate())
        value = edit->toPlainText();
    else if (edit->toPlainText() != value)
        edit->setPlainText(value);
}

void DdxText(DataExchange& dx, QLabel* label, QString& value) {
    if (dx.SaveAndValidate())
        value = label->text();
    else
        label->setText(value);
}

void DdxText(DataExchange& dx, QComboBox* combo, QString& value) {
    if (dx.SaveAndValidate()) {
        value = combo->isEditable()
                    ? combo->currentText()
                    : (combo->currentIndex() >= 0 ? combo->currentText() : QString());
        return;
    }
    if (combo->isEditable()) {
        combo->setEditText(value);
    } else {
        // A drop-down list selects the item that starts with the text, as the platform does.
        int index = combo->findText(value, Qt::MatchExactly);
        // Tried only after an exact match, so "Row" is not taken by an earlier "Rowing". An empty
        // value is kept out because it would match the start of any item.
        if (index < 0 && !value.isEmpty())
            index = combo->findText(value, Qt::MatchStartsWith);
        // With no match the index is -1, and a later save then stores an empty string in the
        // member.
        combo->setCurrentIndex(index);
    }
}

// Any non-zero value checks the box, so a 5 comes back as 1 on saving.
void DdxCheck(DataExchange& dx, QAbstractButton* box, int& value) {
    if (dx.SaveAndValidate())
        value = box->isChecked() ? 1 : 0;
    else
        box->setChecked(value != 0);
}

void DdxCurSel(DataExchange& dx, QComboBox* combo, int& index) {
    if (dx.SaveAndValidate())
        index = combo->currentIndex();
    else
        combo->setCurrentIndex(index);
}

// The bar ignores a value outside its range, so the range has to be set before filling.
void DdxProgress(DataExchange& dx, QProgressBar* bar, int& value) {
    if (dx.SaveAndValidate())
        value = bar->value();
    else
        bar->setValue(value);
}

}  // namespace zel
