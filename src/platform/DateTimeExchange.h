// Data exchange for date and time pickers: a date picker's day, a time picker's full date and
// time (its date part stays when only the time is shown), and a time of day.
#pragma once

#include <QDateTime>

#include "platform/DataExchange.h"

class QDateTimeEdit;

namespace zel {

void DdxDateTime(DataExchange& dx, QDateTimeEdit* edit, QDate& value);
void DdxDateTime(DataExchange& dx, QDateTimeEdit* edit, QDateTime& value);
void DdxDateTime(DataExchange& dx, QDateTimeEdit* edit, QTime& value);

}  // namespace zel
