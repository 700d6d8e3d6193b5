// Data exchange of a number typed into an edit box. A box whose text is not a number fails the
// exchange and leaves the member as it was; the dialog then tells the user with
// kEnterNumberMessage and writes nothing it did not read.
#pragma once

#include <QString>

#include "platform/DataExchange.h"

class QLineEdit;

namespace zel {

inline const QString kEnterNumberMessage = QStringLiteral("Please enter a number.");

// A finite number in the C locale, blanks around it allowed; an empty or blank text is 0.
bool ParseNumber(const QString& text, double* value);
// As the box shows a number: up to 15 significant digits, no trailing zeros ("32.5", "0").
QString FormatNumber(double value);

void DdxDouble(DataExchange& dx, QLineEdit* edit, double& value);

}  // namespace zel
