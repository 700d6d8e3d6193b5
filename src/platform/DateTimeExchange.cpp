/*
 * Carries a day, a date with time or a time of day between a picker and a dialog's member:
 * SaveAndValidate() true reads the picker, false sets it, and then only if it differs.
 */
#include "platform/DateTimeExchange.h"

#include <QDateTimeEdit>

namespace zel {

void DdxDateTime(DataExchange& dx, QDateTimeEdit* edit, QDate& value) {
    if (dx.SaveAndValidate())
        value = edit->date();
    else if (edit->date() != value)
        edit->setDate(value);
}

void DdxDateTime(DataExchange& dx, QDateTimeEdit* edit, QDateTime& value) {
    if (dx.SaveAndValidate()) {
        value = edit->dateTime();
        return;
    }
    // The picker keeps the value's time spec, so reading gives back what was shown.
    if (edit->timeSpec() != value.timeSpec())
        edit->setTimeSpec(value.timeSpec());
    // Equality compares moments, so 12:00 UTC equals 13:00 in a zone one hour ahead; this test
    // alone would miss a changed spec.
    if (edit->dateTime() != value)
        edit->setDateTime(value);
}

void DdxDateTime(DataExchange& dx, QDateTimeEdit* edit, QTime& value) {
    if (dx.SaveAndValidate())
        value = edit->time();
    else if (edit->time() != value)
        edit->setTime(value);
}

}  // namespace zel
